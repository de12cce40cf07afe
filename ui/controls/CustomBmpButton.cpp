/*
 * Implements a flat picture button that is drawn entirely in OnPaint. Mouse handlers update the
 * hover and pressed flags and fire vctEVT_BMPBUTTON_CLICKED through SendClick. LayoutContent
 * stores where the picture and the label go whenever the size, the label or the normal picture
 * changes, and OnPaint only reads those stored positions. GetShownBitmap chooses among the four
 * pictures and falls back to the normal one when a state's picture is not set.
 */
#include "ui/controls/CustomBmpButton.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

wxDEFINE_EVENT(vctEVT_BMPBUTTON_CLICKED, wxCommandEvent);

namespace
{
const wxColour FRAME_GREY(128, 128, 128);
}

wxCustomBmpButton::wxCustomBmpButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& toolTip,
                                     const wxValidator& validator, const wxString& name)
    : m_normalBitmap(bitmap)
{
    // Any requested border is dropped for wxBORDER_NONE, since OnPaint draws the hover and pressed
    // frames itself.
    wxControl::Create(parent, id, pos, size, (style & ~wxBORDER_MASK) | wxBORDER_NONE, validator, name);
    SetBackgroundColour(parent->GetBackgroundColour());
    SetForegroundColour(parent->GetForegroundColour());
    SetFont(parent->GetFont());
    if (!toolTip.empty())
        SetToolTip(toolTip);
    // The font is set before this, so a default size measured through DoGetBestSize uses the right
    // text extent.
    SetInitialSize(size);
    // Positions must exist before the first paint; OnSize keeps them current after this.
    LayoutContent();

    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW})
        Bind(type, &wxCustomBmpButton::OnMouse, this);
    Bind(wxEVT_PAINT, &wxCustomBmpButton::OnPaint, this);
    Bind(wxEVT_SIZE, &wxCustomBmpButton::OnSize, this);
}

wxCustomBmpButton::~wxCustomBmpButton()
{
    // Releases the mouse if it is still captured, so the capture does not outlive the window.
    if (HasCapture())
        ReleaseMouse();
}

void wxCustomBmpButton::SetLabel(const wxString& label)
{
    wxControl::SetLabel(label);
    // The best size depends on the label's extent, so the cached value must be recomputed.
    InvalidateBestSize();
    LayoutContent();
    Refresh();
}

bool wxCustomBmpButton::Enable(bool enable)
{
    // The repaint happens whether or not the state changed, because both the picture and the label
    // colour depend on IsEnabled.
    const bool changed = wxControl::Enable(enable);
    Refresh();
    return changed;
}

void wxCustomBmpButton::SetPressed(bool pressed)
{
    m_pressed = pressed;
    Refresh();
}

void wxCustomBmpButton::SetBitmapNormal(const wxBitmap& bitmap)
{
    m_normalBitmap = bitmap;
    // Only the normal picture feeds BitmapExtent, so it alone affects the best size and the
    // layout; the other pictures are drawn at the normal picture's position.
    InvalidateBestSize();
    LayoutContent();
    Refresh();
}

void wxCustomBmpButton::SetBitmapPressed(const wxBitmap& bitmap)
{
    m_pressedBitmap = bitmap;
    Refresh();
}

void wxCustomBmpButton::SetBitmapHover(const wxBitmap& bitmap)
{
    m_hoverBitmap = bitmap;
    Refresh();
}

void wxCustomBmpButton::SetBitmapDisabled(const wxBitmap& bitmap)
{
    m_disabledBitmap = bitmap;
    Refresh();
}

const wxBitmap& wxCustomBmpButton::GetShownBitmap() const
{
    // Priority is disabled, then pressed, then hover; for example, a button that is both pressed
    // and hovered, with both pictures set, shows the pressed picture.
    if (!IsEnabled())
        return m_disabledBitmap.IsOk() ? m_disabledBitmap : m_normalBitmap;
    if (m_pressed && m_pressedBitmap.IsOk())
        return m_pressedBitmap;
    if (m_hover && m_hoverBitmap.IsOk())
        return m_hoverBitmap;
    return m_normalBitmap;
}

wxColour wxCustomBmpButton::GetShownLabelColour() const
{
    return IsEnabled() ? GetForegroundColour() : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
}

void wxCustomBmpButton::OnMouse(wxMouseEvent& event)
{
    // While disabled, every mouse event is ignored, including enter and leave, so the hover flag
    // is not updated then.
    if (!IsEnabled())
        return;

    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN)
    {
        // A toggle flips on the press and reports the new state right away.
        if (IsToggle())
        {
            SetPressed(!m_pressed);
            SendClick();
        }
        else if (!m_pressed)
        {
            // A normal button fires on the press. One held down by SetPressed ignores the press
            // and instead fires on the release below, after being cleared, so GetInt is 0.
            SendClick();
            Refresh(false);
        }
    }
    // A toggle keeps its state over the release; only a button pressed from code is
    // released by the mouse.
    else if (type == wxEVT_LEFT_UP && m_pressed && !IsToggle())
    {
        SetPressed(false);
        // Focus moves to the button only on this release path.
        SetFocus();
        SendClick();
        Refresh(true);
    }
    else if (type == wxEVT_ENTER_WINDOW)
    {
        m_hover = true;
        Refresh(false);
    }
    else if (type == wxEVT_LEAVE_WINDOW)
    {
        m_hover = false;
        Refresh(true);
    }
}

void wxCustomBmpButton::SendClick()
{
    wxCommandEvent event(vctEVT_BMPBUTTON_CLICKED, GetId());
    event.SetEventObject(this);
    // GetInt mirrors m_pressed at send time: the new state for a toggle, and always 0 for a normal
    // button, since both of its paths send while not pressed.
    event.SetInt(m_pressed ? 1 : 0);
    // The command event is handled by this window first and then travels up to its parents.
    ProcessWindowEvent(event);
}

void wxCustomBmpButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();

    const wxSize client = GetClientSize();
    const int w = client.x;
    const int h = client.y;
    const wxPen greyPen(FRAME_GREY, 1);
    const bool enabled = IsEnabled();

    // Hover gives a raised edge: white on the top and left, grey on the right and bottom.
    if (m_hover && enabled)
    {
        dc.SetPen(*wxWHITE_PEN);
        dc.DrawLine(0, 0, w - 1, 0);
        dc.DrawLine(0, 0, 0, h);
        dc.SetPen(greyPen);
        dc.DrawLine(w - 1, 0, w - 1, h);
        dc.DrawLine(1, h - 1, w - 1, h - 1);
    }
    // Pressed is drawn after hover, so its white fill covers the hover frame and its grey top and
    // left edges make the button look sunken.
    if (m_pressed && enabled)
    {
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(0, 0, w, h);
        dc.SetPen(greyPen);
        dc.DrawLine(0, 0, w - 1, 0);
        dc.DrawLine(0, 0, 0, h);
    }

    const wxBitmap& bitmap = GetShownBitmap();
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, m_bitmapPos, true);
    const wxString label = GetLabel();
    if (!label.empty())
    {
        dc.SetFont(GetFont());
        dc.SetTextForeground(GetShownLabelColour());
        dc.SetTextBackground(GetBackgroundColour());
        dc.DrawText(label, m_labelPos);
    }
}

void wxCustomBmpButton::OnSize(wxSizeEvent& event)
{
    LayoutContent();
    Refresh();
    event.Skip();
}

wxSize wxCustomBmpButton::LabelExtent() const
{
    const wxString label = GetLabel();
    return label.empty() ? wxSize() : GetTextExtent(label);
}

wxSize wxCustomBmpButton::BitmapExtent() const
{
    return m_normalBitmap.IsOk() ? m_normalBitmap.GetSize() : wxSize();
}

void wxCustomBmpButton::LayoutContent()
{
    const wxSize client = GetClientSize();
    const wxSize label = LabelExtent();
    const wxSize bitmap = BitmapExtent();
    const bool hasLabel = !GetLabel().empty();
    const bool hasBitmap = m_normalBitmap.IsOk();
    auto centred = [&client](const wxSize& item) {
        return wxPoint((client.x - item.x) / 2, (client.y - item.y) / 2);
    };

    // Picture and label go side by side when either side flag is set, and LABEL_LEFT wins if both
    // are. For example, with a client 100 wide, a label 40 wide, a picture 16 wide and default
    // margins, the gap is 4 and left is 20, so the label starts at 20 and the picture at 64.
    if (hasLabel && hasBitmap && (HasFlag(vctBMPBUTTON_LABEL_LEFT) || HasFlag(vctBMPBUTTON_BITMAP_LEFT)))
    {
        const int gap = std::max(m_labelMargin.x, m_bitmapMargin.x);
        const int left = (client.x - (label.x + gap + bitmap.x)) / 2;
        const bool labelFirst = HasFlag(vctBMPBUTTON_LABEL_LEFT);
        const int labelX = labelFirst ? left : left + bitmap.x + gap;
        const int bitmapX = labelFirst ? left + label.x + gap : left;
        m_labelPos = wxPoint(labelX, (client.y - label.y) / 2);
        m_bitmapPos = wxPoint(bitmapX, (client.y - bitmap.y) / 2);
    }
    else if (hasLabel && hasBitmap)
    {
        // Picture above the label.
        const int gap = std::max(m_labelMargin.y, m_bitmapMargin.y);
        // The picture is stacked above the label. With a client 60 high, a picture 16 high, a
        // label 14 high and a gap of 4, top is 13, the picture is at y 13 and the label at y 33.
        const int top = (client.y - (bitmap.y + gap + label.y)) / 2;
        m_bitmapPos = wxPoint((client.x - bitmap.x) / 2, top);
        m_labelPos = wxPoint((client.x - label.x) / 2, top + bitmap.y + gap);
    }
    else
    {
        // With one item or none, each is centred. A missing item has zero extent and is never
        // drawn. A client smaller than an item gives negative positions, which clip it equally on
        // both sides.
        m_labelPos = centred(label);
        m_bitmapPos = centred(bitmap);
    }
}

wxSize wxCustomBmpButton::DoGetBestSize() const
{
    const bool hasLabel = !GetLabel().empty();
    const bool hasBitmap = m_normalBitmap.IsOk();
    // Each item is padded by its own margin on both sides.
    const wxSize label = LabelExtent() + 2 * m_labelMargin;
    const wxSize bitmap = BitmapExtent() + 2 * m_bitmapMargin;
    if (hasLabel && hasBitmap)
    {
        // Side by side, the smaller x margin is taken off once, because the gap between the items
        // is only the larger one. A label of 40 by 14 and a picture of 16 by 16 give 48 + 20 - 2 =
        // 66 wide and 22 high.
        if (HasFlag(vctBMPBUTTON_LABEL_LEFT) || HasFlag(vctBMPBUTTON_BITMAP_LEFT))
            return wxSize(label.x + bitmap.x - std::min(m_labelMargin.x, m_bitmapMargin.x),
                          std::max(label.y, bitmap.y));
        return wxSize(std::max(label.x, bitmap.x), label.y + bitmap.y - std::min(m_labelMargin.y, m_bitmapMargin.y));
    }
    // With neither a label nor a picture, this returns the picture's padding alone, 4 by 4.
    return hasLabel ? label : bitmap;
}
