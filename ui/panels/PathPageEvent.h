// What a page of the path list tells the panel that holds it, queued.
#pragma once

#include <wx/event.h>

class vctPathPageEvent : public wxCommandEvent
{
public:
    vctPathPageEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    wxEvent* Clone() const override { return new vctPathPageEvent(*this); }

    int pathIndex = -1;
    int pointIndex = -1;
    bool isAnchor = false;
};
// The user confirmed deleting the page's whole path.
wxDECLARE_EVENT(vctEVT_REMOVE_PAGE, vctPathPageEvent);
// A row was selected without Ctrl: the other paths drop their selection.
wxDECLARE_EVENT(vctEVT_LIST_ITEM, vctPathPageEvent);
// A point became an anchor or a plain point.
wxDECLARE_EVENT(vctEVT_CHANGE_ANCHOR, vctPathPageEvent);
