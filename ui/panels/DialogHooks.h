// The dialogs that the property panels and the path list open are built on top of them;
// the program installs them here at start-up. A button whose dialog is not installed stays
// disabled.
#pragma once


#include <functional>

class wxWindow;
class vctPath;
class vctPoint;

// Opens the modal hotspot dialog on `point`; returns its return code (0: nothing changed).
using vctHotspotEditor = std::function<int(wxWindow* parent, vctPoint& point)>;
// Opens the modal walkthrough direction dialog on `path` (it reads the first scene's
// panorama itself, at the size a view needs); on OK it writes the tilt limits and the
// initial view into the path and returns true.
using vctDirectionEditor = std::function<bool(wxWindow* parent, vctPath& path)>;

void SetHotspotEditor(vctHotspotEditor editor);
const vctHotspotEditor& GetHotspotEditor();
void SetDirectionEditor(vctDirectionEditor editor);
const vctDirectionEditor& GetDirectionEditor();
