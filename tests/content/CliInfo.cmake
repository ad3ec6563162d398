# Runs "velora-cli info" on every bundled composition, taal and accompaniment file; fails on the
# first that it cannot describe.
file(GLOB_RECURSE files "${DATA}/Pre-composed Tracks/*" "${DATA}/demo/*")
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no bundled content in ${DATA}")
endif()
foreach(file IN LISTS files)
  execute_process(COMMAND ${CLI} info ${file} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "velora-cli info ${file} failed: ${error}")
  endif()
endforeach()
