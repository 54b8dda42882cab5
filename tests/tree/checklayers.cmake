# Fails when a source file includes a header of a layer above its own, or a Qt module its layer
# may not use. The layers, lowest first, and what each may include:
#
#   folder             project folders it may include           Qt modules
#   skin               skin                                     Core
#   picture            skin picture                             Core Gui
#   platform           skin picture platform                    Core Gui Widgets
#   editor             skin picture platform editor             Core Gui Widgets
#   app                skin picture platform editor app         Core Gui Widgets
#   cli                skin picture cli                         Core Gui
#   fuzz               skin picture fuzz                        Core Gui
#   tests/skin         skin tests/skin tests/support            Core Test
#   tools, bench, tests (the rest): anything
#
# Usage: cmake -DROOT=<source tree> -DQT_INCLUDE_ROOT=<folder holding QtCore/, QtGui/ ...> -P checklayers.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "checklayers: ROOT is not a folder: '${ROOT}'")
endif()
if(NOT EXISTS "${QT_INCLUDE_ROOT}/QtCore/QString")
  message(FATAL_ERROR "checklayers: QT_INCLUDE_ROOT holds no QtCore/QString: '${QT_INCLUDE_ROOT}'")
endif()

# Most specific folder first: a file belongs to the first rule whose folder holds it.
set(rules
  "tests/skin|skin,tests/skin,tests/support|Core,Test"
  "picture|skin,picture|Core,Gui"
  "platform|skin,picture,platform|Core,Gui,Widgets"
  "skin|skin|Core"
  "editor|skin,picture,platform,editor|Core,Gui,Widgets"
  "app|skin,picture,platform,editor,app|Core,Gui,Widgets"
  "cli|skin,picture,cli|Core,Gui"
  "fuzz|skin,picture,fuzz|Core,Gui"
)

# Which Qt module each header name belongs to (QColor -> Gui), from the installed headers.
file(GLOB modules RELATIVE "${QT_INCLUDE_ROOT}" "${QT_INCLUDE_ROOT}/Qt*")
foreach(module IN LISTS modules)
  file(GLOB headers RELATIVE "${QT_INCLUDE_ROOT}/${module}" "${QT_INCLUDE_ROOT}/${module}/Q*")
  string(REGEX REPLACE "^Qt" "" short "${module}")
  foreach(header IN LISTS headers)
    set("qt_module_of_${header}" "${short}")
  endforeach()
  set("qt_module_of_${module}" "${short}") # the module headers themselves: <QtGui>
endforeach()

function(rule_of file out_folder out_project out_qt)
  foreach(rule IN LISTS rules)
    string(REPLACE "|" ";" parts "${rule}")
    list(GET parts 0 folder)
    if(file MATCHES "^${folder}/")
      list(GET parts 1 project)
      list(GET parts 2 qt)
      string(REPLACE "," ";" project "${project}")
      string(REPLACE "," ";" qt "${qt}")
      set(${out_folder} "${folder}" PARENT_SCOPE)
      set(${out_project} "${project}" PARENT_SCOPE)
      set(${out_qt} "${qt}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out_folder} "" PARENT_SCOPE)
endfunction()

# The project folder (from the rules' list) that holds a path relative to ROOT; empty if none.
function(layer_of path out)
  foreach(rule IN LISTS rules)
    string(REPLACE "|" ";" parts "${rule}")
    list(GET parts 0 folder)
    if(path MATCHES "^${folder}/")
      set(${out} "${folder}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/*.h" "${ROOT}/*.cpp" "${ROOT}/*.inc")
set(problems 0)
foreach(file IN LISTS sources)
  if(file MATCHES "^(build[^/]*|\\.git)/")
    continue()
  endif()
  rule_of("${file}" folder allowed_project allowed_qt)
  if(folder STREQUAL "")
    continue()
  endif()
  get_filename_component(dir "${file}" DIRECTORY)
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"].*" "\\1;\\2" parsed "${line}")
    list(GET parsed 0 quote)
    list(GET parsed 1 name)
    # A project header: beside the file, or from the tree's root.
    set(target "")
    if(quote STREQUAL "\"")
      if(EXISTS "${ROOT}/${dir}/${name}")
        get_filename_component(abs "${ROOT}/${dir}/${name}" ABSOLUTE)
        file(RELATIVE_PATH target "${ROOT}" "${abs}")
      elseif(EXISTS "${ROOT}/${name}")
        set(target "${name}")
      endif()
    endif()
    if(NOT target STREQUAL "")
      layer_of("${target}" layer)
      set(permitted FALSE)
      foreach(allowed IN LISTS allowed_project)
        if(layer STREQUAL allowed OR layer MATCHES "^${allowed}/")
          set(permitted TRUE)
        endif()
      endforeach()
      if(NOT layer STREQUAL "" AND NOT permitted)
        message("${file}: includes ${name} from ${layer}/, a layer ${folder}/ may not use")
        math(EXPR problems "${problems} + 1")
      endif()
      continue()
    endif()
    # A Qt header: <QColor> or <QtGui/QColor>.
    string(REGEX REPLACE "^Qt([A-Za-z]+)/.*" "\\1" prefixed "${name}")
    if(NOT prefixed STREQUAL name)
      set(module "${prefixed}")
    elseif(DEFINED "qt_module_of_${name}")
      set(module "${qt_module_of_${name}}")
    else()
      continue() # the standard library, the system, GoogleTest
    endif()
    if(NOT module IN_LIST allowed_qt)
      message("${file}: includes <${name}> from Qt ${module}, which ${folder}/ may not use")
      math(EXPR problems "${problems} + 1")
    endif()
  endforeach()
endforeach()

if(problems GREATER 0)
  message(FATAL_ERROR "checklayers: ${problems} include(s) cross a layer")
endif()
message("checklayers: every include stays within its layer")
