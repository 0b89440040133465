# floor_add_test(NAME SOURCES... LIBS ... [ENV ...] [WRAPPER command...] [LABELS ...]): one
# QtTest program registered with CTest, run headless with a fixed locale so that captions and
# dates do not depend on the machine. ENV entries come last and override the defaults; a
# WRAPPER runs the program (e.g. on a desktop of its own). CUPS_SERVER names a server that is
# not there: the machine's printing is not the tests', and a test that prints starts a CUPS
# server of its own (tests/support/CupsServer.h).
# Under the sanitizers, the web engine's own library frees with a mismatched delete and keeps
# what it allocates to the end; neither is ours to mend.
if(FLOOR_SANITIZE)
  set(FLOOR_SANITIZER_ENV "ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1")
endif()

# The caller's Qt scaling would change every size in pixels and every font: cleared like the
# locale, for the test and for every process it starts.
set(FLOOR_QT_SCALING_UNSET
  QT_SCALE_FACTOR=unset: QT_SCREEN_SCALE_FACTORS=unset: QT_AUTO_SCREEN_SCALE_FACTOR=unset:
  QT_ENABLE_HIGHDPI_SCALING=unset: QT_SCALE_FACTOR_ROUNDING_POLICY=unset: QT_FONT_DPI=unset:
  QT_DPI_ADJUSTMENT_POLICY=unset: QT_USE_PHYSICAL_DPI=unset: QT_DEVICE_PIXEL_RATIO=unset:
  QT_WIDGETS_HIGHDPI_DOWNSCALE=unset:)

function(floor_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV;WRAPPER;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=ja_JP.UTF-8;LC_ALL=ja_JP.UTF-8;TZ=Asia/Tokyo;QTWEBENGINE_DISABLE_SANDBOX=1;CUPS_SERVER=${PROJECT_BINARY_DIR}/no-print-server.sock;${FLOOR_SANITIZER_ENV};${T_ENV}"
    ENVIRONMENT_MODIFICATION "${FLOOR_QT_SCALING_UNSET}"
    LABELS "${T_LABELS}"
    TIMEOUT 300)
endfunction()
