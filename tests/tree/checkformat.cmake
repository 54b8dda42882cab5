# Fails when a C++ source of the tree is not as clang-format makes it (.clang-format at the root),
# or when clang-format is missing or not the pinned version: Debian's clang-format package
# (bookworm: clang-format-14), which scripts/install-deps.sh --test installs. Another version
# formats some constructs differently, so its verdict would not be the tree's.
#
# Usage: cmake -DROOT=<folder> -DFOLDERS=<folders under it, ;-separated> [-DEXCLUDE=<folders>]
#              -DCLANG_FORMAT=<program> -DVERSION=<major> -P checkformat.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT CLANG_FORMAT OR NOT EXISTS "${CLANG_FORMAT}")
  message(FATAL_ERROR "checkformat: clang-format ${VERSION} is not installed (scripts/install-deps.sh --test installs it)")
endif()
execute_process(COMMAND "${CLANG_FORMAT}" --version OUTPUT_VARIABLE version_text RESULT_VARIABLE failed)
if(failed OR NOT version_text MATCHES "version ${VERSION}\\.")
  message(FATAL_ERROR "checkformat: ${CLANG_FORMAT} is not clang-format ${VERSION}, the version the tree is "
                      "formatted with: ${version_text}")
endif()

set(files)
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE found "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h")
  list(APPEND files ${found})
endforeach()
foreach(excluded IN LISTS EXCLUDE)
  list(FILTER files EXCLUDE REGEX "^${ROOT}/${excluded}/")
endforeach()
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "checkformat: no sources found under ${ROOT} (${FOLDERS})")
endif()

execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${files}
                RESULT_VARIABLE failed ERROR_VARIABLE complaints)
if(failed)
  string(REGEX MATCHALL "[^\n]+: error: code should be clang-formatted" lines "${complaints}")
  list(LENGTH lines places)
  message(FATAL_ERROR "${complaints}\ncheckformat: ${places} places differ from clang-format ${VERSION}; "
                      "run clang-format -i on the files named above")
endif()
message(STATUS "checkformat: ${count} files as clang-format ${VERSION} makes them")
