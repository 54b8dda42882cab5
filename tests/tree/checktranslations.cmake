# Fails when a text that a program prints through its translation has no Japanese translation in
# the catalog: lupdate reads the sources into a copy of the catalog, which must then hold no
# unfinished message. A text added without its translation would show in English to a Japanese
# user.
#
# Usage: cmake -DLUPDATE=<program> -DCATALOG=<the .ts file> -DSOURCES=<files, ;-separated>
#              -DWORK=<scratch folder> -P checktranslations.cmake
cmake_minimum_required(VERSION 3.25)

get_filename_component(name "${CATALOG}" NAME)
file(MAKE_DIRECTORY "${WORK}")
configure_file("${CATALOG}" "${WORK}/${name}" COPYONLY)
execute_process(COMMAND "${LUPDATE}" -silent -locations none -no-obsolete ${SOURCES} -ts "${WORK}/${name}"
                RESULT_VARIABLE failed ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "checktranslations: lupdate failed: ${errors}")
endif()
file(READ "${WORK}/${name}" catalog)
string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\"" unfinished "${catalog}")
list(LENGTH unfinished count)
if(count GREATER 0)
  string(REPLACE ";" "\n" list "${unfinished}")
  message(FATAL_ERROR "checktranslations: ${count} texts have no translation in ${CATALOG} "
                      "(cmake --build build --target update_translations, then translate them):\n${list}")
endif()
message(STATUS "checktranslations: every text of ${name} is translated")
