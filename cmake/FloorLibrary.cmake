# floor_headers(TARGET): the headers listed among a library's sources, and no others, for the
# targets that link it, as "<its folder under src>/<Header>.h" ("platform/files/TextFiles.h",
# "floor/Form1.h"). A folder of symbolic links in the build tree stands for them, so that a
# header of a library that a target does not link cannot be included by mistake: each
# library's includes follow what it links. Call it after add_library.
function(floor_headers target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.h$")
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${root}/${folder}/${source} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
