// Undo and Redo of the main frame (the handlers are members of the frame, defined in
// FrameUndo.cpp): every edit of the project is recorded as one step of the document's
// history, named as the Edit menu shows it.
#pragma once

#include <wx/string.h>

class vctMsgEditPath;

// What Undo calls the edit a change message announces; empty for a message that
// announces no edit.
wxString EditStepName(const vctMsgEditPath& message);
