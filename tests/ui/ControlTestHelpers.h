// Shared pieces of the control tests: a shown frame to hold the control under test and
// mouse input sent straight to a window.
#pragma once

#include "tests/support/TestSupport.h"

#include <wx/frame.h>
#include <wx/weakref.h>

#include <vector>

namespace controltest
{
// A shown top-level frame, destroyed with the object.
class HostFrame
{
public:
    explicit HostFrame(const wxSize& size = wxSize(600, 400))
        : m_frame(new wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, size))
    {
        m_frame->Show();
    }
    ~HostFrame() { m_frame->Destroy(); }
    HostFrame(const HostFrame&) = delete;
    HostFrame& operator=(const HostFrame&) = delete;

    wxFrame* Get() const { return m_frame; }
    wxFrame* operator->() const { return m_frame; }

private:
    wxFrame* m_frame; // the toolkit deletes it after Destroy
};

// Records the events of one type that reach `window`, and lets them go on.
template <typename Event>
class Recorder
{
public:
    Recorder(wxWindow* window, const wxEventTypeTag<Event>& type) : m_window(window), m_type(type)
    {
        window->Bind(type, &Recorder::OnEvent, this);
    }
    ~Recorder()
    {
        if (m_window)
            m_window->Unbind(m_type, &Recorder::OnEvent, this);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    std::vector<Event> events;

private:
    void OnEvent(Event& event)
    {
        events.push_back(event);
        event.Skip();
    }

    wxWeakRef<wxWindow> m_window;
    wxEventTypeTag<Event> m_type;
};

// Processes a mouse event of `type` at `position` (client coordinates of `window`) at once.
inline bool SendMouse(wxWindow* window, wxEventType type, const wxPoint& position, bool leftIsDown = false)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetPosition(position);
    event.SetLeftDown(leftIsDown || type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK);
    event.SetId(window->GetId());
    return window->GetEventHandler()->ProcessEvent(event);
}

// A press and a release of the left button at `position`.
inline void Click(wxWindow* window, const wxPoint& position)
{
    SendMouse(window, wxEVT_LEFT_DOWN, position);
    SendMouse(window, wxEVT_LEFT_UP, position);
}

inline wxPoint Centre(const wxRect& rect)
{
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// Lets queued events through.
inline void Settle()
{
    vcttest::PumpEvents(50);
}
}
