# CMake 3.25 ships no imported wxWidgets target; wrap the module's variables in two link
# sets. vct_wx_core (base, xml, and core for images, colours, fonts and the document
# classes) is all that the libraries below the window layer need, so they run without a
# display; vct_wx_gui adds what windows need. The toolkit's core library holds its windows
# too, so the link set alone cannot keep them out: vct_core_library below does.
function(vct_wx_target name)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${name} INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(${name} INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${name} INTERFACE ${wxWidgets_LIBRARIES})
endfunction()

vct_wx_target(vct_wx_core xml core base)
# net: the single-instance connection of the windowed program.
vct_wx_target(vct_wx_gui webview gl aui html net xml core base)

# A library below the window layer: its build fails as soon as it refers to a window
# symbol (cmake/CheckNoWindowSymbols.cmake), and so does the test run.
set(VCT_CORE_LIBRARIES "" CACHE INTERNAL "Libraries below the window layer")
function(vct_core_library target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARIES=$<TARGET_FILE:${target}>
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckNoWindowSymbols.cmake
    COMMENT "Checking that ${target} refers to no window symbol")
  set(VCT_CORE_LIBRARIES ${VCT_CORE_LIBRARIES} ${target} CACHE INTERNAL "Libraries below the window layer")
endfunction()
