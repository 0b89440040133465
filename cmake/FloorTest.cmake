# floor_add_test(NAME SOURCES... LIBS ... [ENV ...] [WRAPPER command...] [LABELS ...]
#                [WEB_ENGINE]): one QtTest program registered with CTest, run headless with a
# fixed locale so that captions and dates do not depend on the machine. ENV entries come last
# and override the defaults; a WRAPPER runs the program (e.g. on a desktop of its own);
# WEB_ENGINE marks a test whose own process loads the web engine. CUPS_SERVER names a server
# that is not there: the machine's printing is not the tests', and a test that prints starts a
# CUPS server of its own (tests/support/CupsServer.h).
#
# Under the sanitizers every test checks for leaks, except where the web engine is loaded: its
# own library frees with a mismatched delete and keeps what it allocates to the end; neither is
# ours to mend. The browser program turns both checks off itself, for the tests that start it
# as a child; elsewhere ASAN_OPTIONS leaves them at their defaults, since it would override the
# program's. The suppressions name leaks of system libraries.
if(FLOOR_SANITIZE)
  set(FLOOR_SANITIZER_ENV
    "ASAN_OPTIONS=;LSAN_OPTIONS=suppressions='${CMAKE_CURRENT_LIST_DIR}/leak-suppressions.txt';UBSAN_OPTIONS=print_stacktrace=1")
  set(FLOOR_WEB_ENGINE_SANITIZER_ENV "ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=0")
endif()

# The caller's Qt scaling would change every size in pixels and every font: cleared like the
# locale, for the test and for every process it starts.
set(FLOOR_QT_SCALING_UNSET
  QT_SCALE_FACTOR=unset: QT_SCREEN_SCALE_FACTORS=unset: QT_AUTO_SCREEN_SCALE_FACTOR=unset:
  QT_ENABLE_HIGHDPI_SCALING=unset: QT_SCALE_FACTOR_ROUNDING_POLICY=unset: QT_FONT_DPI=unset:
  QT_DPI_ADJUSTMENT_POLICY=unset: QT_USE_PHYSICAL_DPI=unset: QT_DEVICE_PIXEL_RATIO=unset:
  QT_WIDGETS_HIGHDPI_DOWNSCALE=unset:)

function(floor_add_test name)
  cmake_parse_arguments(T "WEB_ENGINE" "" "SOURCES;LIBS;ENV;WRAPPER;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
  if(T_WEB_ENGINE)
    list(PREPEND T_ENV ${FLOOR_WEB_ENGINE_SANITIZER_ENV})
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=ja_JP.UTF-8;LC_ALL=ja_JP.UTF-8;TZ=Asia/Tokyo;QTWEBENGINE_DISABLE_SANDBOX=1;CUPS_SERVER=${PROJECT_BINARY_DIR}/no-print-server.sock;${FLOOR_SANITIZER_ENV};${T_ENV}"
    ENVIRONMENT_MODIFICATION "${FLOOR_QT_SCALING_UNSET}"
    LABELS "${T_LABELS}"
    TIMEOUT 300)
endfunction()
