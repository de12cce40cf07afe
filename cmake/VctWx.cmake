# CMake 3.25 ships no imported wxWidgets target; wrap the module's variables in one.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS webview gl aui html xml net core base)
add_library(vct_wx INTERFACE)
target_include_directories(vct_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(vct_wx INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(vct_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(vct_wx INTERFACE ${wxWidgets_LIBRARIES})
