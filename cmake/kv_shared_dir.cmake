# The shared folder holding the Jet fixtures (fixtures/jet) the tests read
# where they are: the cache variable KV_SHARED_DIR, else the nearest "shared"
# folder holding fixtures/jet beside the source tree or beside one of its
# parents (a git worktree lives a level deeper than the main checkout).
# Sets kv_jet_shared_dir.
set(KV_SHARED_DIR "" CACHE PATH "Folder holding fixtures/jet (found beside the source tree when empty)")
set(kv_jet_shared_dir "${KV_SHARED_DIR}")
if(NOT kv_jet_shared_dir)
  set(kv_jet_shared_dir "${CMAKE_SOURCE_DIR}/../shared")
  get_filename_component(kv_jet_parent "${CMAKE_SOURCE_DIR}" DIRECTORY)
  while(kv_jet_parent)
    if(EXISTS "${kv_jet_parent}/shared/fixtures/jet")
      set(kv_jet_shared_dir "${kv_jet_parent}/shared")
      break()
    endif()
    get_filename_component(kv_jet_next "${kv_jet_parent}" DIRECTORY)
    if(kv_jet_next STREQUAL kv_jet_parent)
      break()
    endif()
    set(kv_jet_parent "${kv_jet_next}")
  endwhile()
endif()
