// images.bin: the pictures the player needs, in one archive.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// A ZIP archive of `files`, stored without compression as "<archive name>/<entry name>"
// (one entry name per file, all different), put in place whole. A file that cannot be read
// is left out (logged); false when the archive cannot be written, a full disk included.
bool WriteImageArchive(const wxArrayString& files, const wxArrayString& entryNames, const wxString& archivePath);
