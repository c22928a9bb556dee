# Checks cmake/cp932_literals.py: the copy of cp932_literals/input.txt starts with a #line naming
# its source and is then byte for byte cp932_literals/expected.txt; text it cannot convert makes
# it fail and leave no copy.
#   cmake -DPYTHON=<python3> -DSCRIPT=<cp932_literals.py> -DWORK=<folder> -P cp932_literals.cmake
set(here "${CMAKE_CURRENT_LIST_DIR}/cp932_literals")
file(REMOVE_RECURSE "${WORK}")

execute_process(COMMAND "${PYTHON}" "${SCRIPT}" "${here}/input.txt" "${WORK}/sub/copy.txt"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the converter failed on input.txt: ${rc}")
endif()
# Compared as hex, byte for byte (line ends included).
file(READ "${WORK}/sub/copy.txt" copy HEX)
string(FIND "${copy}" "0a" eol)
string(SUBSTRING "${copy}" 0 ${eol} first)
file(WRITE "${WORK}/first.txt" "#line 1 \"${here}/input.txt\"")
file(READ "${WORK}/first.txt" want_first HEX)
if(NOT first STREQUAL want_first)
  message(FATAL_ERROR "the copy does not start with #line 1 naming its source (${WORK}/sub/copy.txt)")
endif()
math(EXPR rest_at "${eol} + 2")
string(SUBSTRING "${copy}" ${rest_at} -1 rest)
file(READ "${here}/expected.txt" expected HEX)
if(NOT rest STREQUAL expected)
  message(FATAL_ERROR "the copy of input.txt differs from expected.txt (see ${WORK}/sub/copy.txt)")
endif()

# A literal character that CP932 lacks, and one in a raw string (which cannot take escapes).
set(case_0 "const char* s = \"café\";\n")
set(case_1 "const char* s = R\"(ソ)\";\n")
foreach(i RANGE 1)
  file(WRITE "${WORK}/bad_${i}.txt" "${case_${i}}")
  execute_process(COMMAND "${PYTHON}" "${SCRIPT}" "${WORK}/bad_${i}.txt" "${WORK}/bad_${i}.copy"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0 OR EXISTS "${WORK}/bad_${i}.copy" OR EXISTS "${WORK}/bad_${i}.copy.part")
    message(FATAL_ERROR "the converter took '${case_${i}}' (exit ${rc})")
  endif()
  if(NOT err MATCHES "bad_${i}.txt")
    message(FATAL_ERROR "the converter's complaint names no file: ${err}")
  endif()
endforeach()
