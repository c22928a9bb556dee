# Runs a resource generator into WORK and checks that every file it writes is byte for byte
# the committed one in RESOURCES.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${GEN}" "${WORK}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GEN} failed: ${rc}")
endif()
file(GLOB made RELATIVE "${WORK}" "${WORK}/*")
if(NOT made)
  message(FATAL_ERROR "${GEN} wrote nothing")
endif()
foreach(name IN LISTS made)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${name}" "${RESOURCES}/${name}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "resources/${name} differs from what the generator makes")
  endif()
endforeach()
