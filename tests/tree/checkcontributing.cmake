# Fails when CONTRIBUTING.md does not name every test program the tree builds: its list of them
# stays true as programs come and go.
#
# Usage: cmake -DROOT=<source tree> -P checkcontributing.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${ROOT}/CONTRIBUTING.md" contributing)
file(GLOB lists "${ROOT}/tests/*/CMakeLists.txt")
set(missing)
set(count 0)
foreach(list IN LISTS lists)
  file(STRINGS "${list}" declarations REGEX "^novu_add_test\\(")
  foreach(declaration IN LISTS declarations)
    string(REGEX REPLACE "^novu_add_test\\(([A-Za-z0-9_]+).*" "\\1" name "${declaration}")
    math(EXPR count "${count} + 1")
    string(FIND "${contributing}" "`${name}`" at)
    if(at EQUAL -1)
      list(APPEND missing ${name})
    endif()
  endforeach()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "checkcontributing: no test programs found under ${ROOT}/tests")
endif()
if(missing)
  message(FATAL_ERROR "checkcontributing: CONTRIBUTING.md does not name the test programs ${missing}")
endif()
message(STATUS "checkcontributing: CONTRIBUTING.md names all ${count} test programs")
