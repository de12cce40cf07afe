// Which folders a publishing run may write into and which it may replace.
#pragma once

#include <wx/string.h>

// Why `outputFolder` cannot receive a tour of the project in `projectFolder`, or empty
// when it can: a run never writes into the project folder, inside it or above it.
wxString OutputFolderRefusal(const wxString& outputFolder, const wxString& projectFolder);

// The folder holds a tour that this program published: its page beside the player's own
// files.
bool IsPublishedTour(const wxString& folder);

// Why the existing `outputFolder` may not be removed to be replaced, or empty when it may:
// only a published tour goes, and never the home folder or a file-system root.
wxString ReplaceRefusal(const wxString& outputFolder, const wxString& projectFolder);

// Makes `folder` with its missing parents: why it could not be made, or empty.
wxString MakeOutputFolder(const wxString& folder);
