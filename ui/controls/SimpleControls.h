// Separator line, scaled picture box and scrolling picture window.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/scrolwin.h>
#include <wx/window.h>

// A solid line 2 pixels thick; a default size is 2 x 100 (vertical) or 100 x 2.
class wxCustomColorLine : public wxWindow
{
public:
    static constexpr int THICKNESS = 2;
    static constexpr int DEFAULT_LENGTH = 100;

    wxCustomColorLine(wxWindow* parent, wxWindowID id, const wxColour& colour,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      bool vertical = false);

    const wxColour& GetLineColour() const { return m_colour; }
    bool IsVertical() const { return m_vertical; }
    // The rectangle painting fills.
    wxRect GetLineRect() const;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);

    wxColour m_colour;
    bool m_vertical;
};

namespace Component
{
// One picture scaled to fit the window with its proportions kept, centred on white.
class vctStaticPictureBox : public wxWindow
{
public:
    vctStaticPictureBox(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0,
                        const wxString& name = "staticPicture");

    // Loads the picture from `path` (any image format); an empty path or a missing or
    // unreadable file clears it.
    void SetImageFile(const wxString& path);
    // Shows `image`; an invalid one clears the picture.
    void SetImage(const wxImage& image);

    const wxString& GetImageFile() const { return m_path; }
    const wxBitmap& GetBitmap() const { return m_bitmap; }
    double GetScale() const { return m_scale; }
    // Top left corner of the scaled picture, in window pixels.
    wxPoint GetOffset() const { return m_offset; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void UpdatePlacement();

    wxString m_path;
    wxBitmap m_bitmap;
    double m_scale = 1.0;
    wxPoint m_offset;
};
}

// A scrolled window showing one picture at its own size, centred when it is smaller.
class vctLoadWindow : public wxScrolledWindow
{
public:
    vctLoadWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxHSCROLL | wxVSCROLL,
                  const wxString& name = "vctLoadWindow");

    // An invalid bitmap clears the window.
    void SetBitmap(const wxBitmap& bitmap);
    const wxBitmap& GetBitmap() const { return m_bitmap; }
    // Where painting puts the picture, in unscrolled window coordinates.
    wxPoint GetBitmapPosition() const;

private:
    void OnPaint(wxPaintEvent& event);

    wxBitmap m_bitmap;
};
