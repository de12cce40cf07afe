# Fails when a source file includes a header of a layer above its own or of another folder
# on its own floor: data and calls go down the house, never up and never sideways, so no
# two folders can depend on each other.
# cmake -DSOURCE_DIR=<source root> -P CheckLayers.cmake
set(floors
  "base"
  "model/notify"
  "model"
  "view|document|publish|browser"
  "ui/controls"
  "ui/panels"
  "ui/dialogs|ui/publish"
  "ui/frame"
  "app")

set(floor_of_folder "")
set(number 0)
foreach(floor IN LISTS floors)
  string(REPLACE "|" ";" folders "${floor}")
  foreach(folder IN LISTS folders)
    set(floor_${folder} ${number})
    list(APPEND layered_folders ${folder})
  endforeach()
  math(EXPR number "${number} + 1")
endforeach()

set(failures "")
foreach(folder IN LISTS layered_folders)
  file(GLOB sources "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^#include \"[a-z/]+/[A-Za-z0-9_]+\\.h\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"(.+)/[A-Za-z0-9_]+\\.h\".*" "\\1" target "${line}")
      if(target STREQUAL folder)
        continue()
      endif()
      if(NOT DEFINED floor_${target})
        string(APPEND failures "\n  ${source}: ${line} (a folder outside the layers)")
      elseif(NOT floor_${target} LESS floor_${folder})
        string(APPEND failures "\n  ${source}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Includes that run up or sideways:${failures}")
endif()
