# Fails when a library below the window layer calls into windows: its undefined symbols
# may name images, colours, fonts, drawing on images and the document classes of the
# toolkit, never a window (not even as a parameter), a dialog, a window's device context, a
# message box or a busy cursor. The document classes' own members are exempt: deriving
# from them pulls in their virtual members, some of which take a window.
# cmake -DNM=<nm> -DLIBRARIES=<a|b|...> -P CheckNoWindowSymbols.cmake
string(REPLACE "|" ";" LIBRARIES "${LIBRARIES}")
set(window_classes
  wxWindow wxWindowBase wxTopLevelWindow wxTopLevelWindowBase wxTopLevelWindowGTK wxNonOwnedWindow
  wxDialog wxDialogBase wxFrame wxFrameBase wxControl wxControlBase wxPanel wxApp wxAppBase
  wxGLCanvas wxGLContext wxDC wxWindowDC wxClientDC wxPaintDC wxMemoryDC
  wxMenu wxMenuBar wxModalDialogHook wxBusyCursor wxMessageDialog wxSizer wxStatusBar wxToolBar)
string(JOIN "|" classes ${window_classes})
set(window_functions
  wxMessageBox wxBeginBusyCursor wxEndBusyCursor wxIsBusy wxSafeYield wxYield wxGetActiveWindow
  wxGetTopLevelParent wxFindWindowAtPoint wxGetMousePosition wxBell)
string(JOIN "|" functions ${window_functions})
set(pattern "(^|[^A-Za-z0-9_])(${classes})([^A-Za-z0-9_]|$)|(^|[^A-Za-z0-9_:])(${functions})\\(")
set(exempt "^(wxDocManager|wxDocument|wxView|wxDocTemplate)::")

set(failures "")
foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND ${NM} -C --undefined-only ${library}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE result ERROR_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm could not read ${library}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^ *U +" "" symbol "${line}")
    if(symbol MATCHES "${pattern}" AND NOT symbol MATCHES "${exempt}")
      string(APPEND failures "\n  ${library}: ${symbol}")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Window code below the window layer:${failures}")
endif()
