# Fails when code below the frame reaches for the process-wide project, skin, configuration
# or subject instead of being handed what it needs: only the roof (app/), the document and
# the frame may ask the accessors. Their own definitions are exempt.
# cmake -DSOURCE_DIR=<source root> -P CheckProcessWideState.cmake
cmake_policy(SET CMP0057 NEW)
set(folders base model model/notify view publish browser ui/art ui/controls ui/panels ui/dialogs ui/publish)
set(definitions base/Config.cpp base/Config.h model/notify/Observer.cpp model/notify/Observer.h)
set(pattern "(^|[^A-Za-z0-9_:.>])(GetProjectMap|GetProjectSkin|GetConfig|GetSubject)\\(")

set(failures "")
foreach(folder IN LISTS folders)
  file(GLOB sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  foreach(source IN LISTS sources)
    if(source IN_LIST definitions)
      continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "${pattern}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      if(NOT line MATCHES "^//")
        string(APPEND failures "\n  ${source}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Process-wide state reached below the frame:${failures}")
endif()
