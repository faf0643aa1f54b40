# Layers the build enforces.
#
# Sources include headers by their path from the repository root
# ("analyzer/core/engine/runner_row.h"), but the root itself is on no include
# path. Each library instead gets an include folder of its own in the build
# tree, build/include/<target>/, holding a link to each of its own headers
# under the same root-relative path. A target therefore finds a header only
# when it links, directly or through PUBLIC links, the library that owns it:
# an include that points up a layer fails to compile.
#
# Ownership is by folder (a new file in a folder belongs to the folder's
# library without any change here) with a few single files named explicitly
# where a folder is split between layers. Paths are relative to the root;
# FILES and EXCLUDE take a file's path without its extension (the .h and the
# .cpp go together).

# kv_collect_files(<out> [FOLDERS dir…] [FILES stem…] [EXCLUDE stem…])
# The .h and .cpp files (root-relative) of the folders (not recursive) and the
# named files, less the excluded ones.
function(kv_collect_files out)
  cmake_parse_arguments(ARG "" "" "FOLDERS;FILES;EXCLUDE" ${ARGN})
  set(files)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
         ${CMAKE_SOURCE_DIR}/${folder}/*.h ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  foreach(stem IN LISTS ARG_FILES)
    set(any FALSE)
    foreach(ext h cpp)
      if(EXISTS ${CMAKE_SOURCE_DIR}/${stem}.${ext})
        list(APPEND files ${stem}.${ext})
        set(any TRUE)
      endif()
    endforeach()
    if(NOT any)
      message(FATAL_ERROR "kv_collect_files: no ${stem}.h or ${stem}.cpp")
    endif()
  endforeach()
  foreach(stem IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM files ${stem}.h ${stem}.cpp)
  endforeach()
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# kv_expose_headers(<target> <PUBLIC|PRIVATE|INTERFACE> [FOLDERS …] [FILES …] [EXCLUDE …])
# Links the headers among the collected files into build/include/<target>/
# and puts that folder on the target's include path with the given scope.
# The folder is rebuilt at every configure, so a header that changed owner
# leaves no stale link behind.
function(kv_expose_headers target scope)
  kv_collect_files(files ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  foreach(file IN LISTS files)
    if(file MATCHES "\\.h$")
      get_filename_component(parent ${dir}/${file} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${file} ${dir}/${file} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${dir})
endfunction()

# kv_layer(<target> [FOLDERS …] [FILES …] [EXCLUDE …] [LINKS lib…])
# A static library of the collected files, exposing its headers PUBLIC and
# linking the layers below it PUBLIC.
function(kv_layer target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;FILES;EXCLUDE;LINKS" ${ARGN})
  set(pick FOLDERS ${ARG_FOLDERS} FILES ${ARG_FILES} EXCLUDE ${ARG_EXCLUDE})
  kv_collect_files(files ${pick})
  list(TRANSFORM files PREPEND ${CMAKE_SOURCE_DIR}/)
  add_library(${target} STATIC ${files})
  kv_expose_headers(${target} PUBLIC ${pick})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
endfunction()
