/*
 * Renders a hotspot's hint text into a picture. The text is measured on a 1x1 scratch image and
 * broken, character by character, into lines that fit HINT_LINE_WIDTH. The lines are then drawn on
 * the background colour and framed with a one-pixel border.
 */
#include "publish/HintPicture.h"

#include "base/PictureReader.h"
#include "model/Hotspot.h"

#include <wx/graphics.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
std::unique_ptr<wxGraphicsContext> ContextOn(wxImage& image)
{
    return std::unique_ptr<wxGraphicsContext>(wxGraphicsRenderer::GetDefaultRenderer()->CreateContextFromImage(image));
}
}

wxImage MakeHintPicture(const vctHotspot& hotspot)
{
    wxString text = hotspot.GetHintValue();
    text.Trim(true).Trim(false);
    if (text.empty())
        return wxImage();

    const wxFont font = hotspot.GetHintFont().MakeFont();
    wxImage scratch(1, 1);
    std::unique_ptr<wxGraphicsContext> measure = ContextOn(scratch);
    measure->SetFont(font, hotspot.GetHintTextColor());
    const auto widthOf = [&measure](const wxString& piece) {
        double width = 0;
        double height = 0;
        measure->GetTextExtent(piece, &width, &height);
        return width;
    };

    std::vector<wxString> lines;
    wxString line;
    // Greedy wrap by character: a character that would push the line past the width starts a new
    // line. A line always takes at least one character, so even a very wide character gets a line
    // of its own.
    for (const wxUniChar c : text)
    {
        if (!line.empty() && widthOf(line + c) > HINT_LINE_WIDTH)
        {
            lines.push_back(line);
            line.clear();
        }
        line += c;
    }
    lines.push_back(line);

    double textWidth = 0;
    double textHeight = 0;
    // The line height comes from the whole text's extent. The width is the whole text's width
    // capped at HINT_LINE_WIDTH, so a short hint gets a narrow picture.
    measure->GetTextExtent(text, &textWidth, &textHeight);
    const int lineHeight = static_cast<int>(std::ceil(std::clamp(textHeight, 1.0, double(MAX_PICTURE_SIDE))));
    const int width = static_cast<int>(std::ceil(std::clamp(textWidth, 1.0, double(HINT_LINE_WIDTH))));
    // A picture taller than any picture the program reads would only exhaust memory.
    lines.resize(std::min<size_t>(lines.size(), MAX_PICTURE_SIDE / lineHeight));
    const int height = lineHeight * static_cast<int>(lines.size());

    const wxColour background = hotspot.GetBgColor();
    wxImage picture(width, height);
    picture.SetRGB(wxRect(0, 0, width, height), background.Red(), background.Green(), background.Blue());
    {
        std::unique_ptr<wxGraphicsContext> draw = ContextOn(picture);
        draw->SetFont(font, hotspot.GetHintTextColor());
        for (size_t i = 0; i < lines.size(); ++i)
            draw->DrawText(lines[i], 0, static_cast<double>(i) * lineHeight);
    } // the context writes into the picture when it goes

    const wxColour border = hotspot.GetBorderColor();
    // The border is drawn last, over the text, along all four edges.
    for (int x = 0; x < width; ++x)
    {
        picture.SetRGB(x, 0, border.Red(), border.Green(), border.Blue());
        picture.SetRGB(x, height - 1, border.Red(), border.Green(), border.Blue());
    }
    for (int y = 0; y < height; ++y)
    {
        picture.SetRGB(0, y, border.Red(), border.Green(), border.Blue());
        picture.SetRGB(width - 1, y, border.Red(), border.Green(), border.Blue());
    }
    return picture;
}
