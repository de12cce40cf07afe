# CMake 3.25 ships no imported wxWidgets target; wrap the module's variables in two link
# sets. vct_wx_core (base, xml, core for wxImage and the image handlers) is all that the
# model, the publisher, the document and the shell services need, so they run without a
# display; vct_wx_gui adds what windows need.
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
