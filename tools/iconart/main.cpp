// Draws the hotspot icons shipped with the program: each icon in its normal, mouse-over
// and pressed state, as a badge with a dark outline and a white ring so that it reads on
// light and dark panoramas alike. Run it when the pictures change and commit the result:
//     vct_iconart OUTPUT_FOLDER [SIZE]
// writes OUTPUT_FOLDER/<icon>/0, 1, 2 (GIF for "Default", whose file names new hotspots
// rely on, PNG with soft edges for the others).
//     vct_iconart --sheet LIBRARY_FOLDER OUTPUT.png
// lays the library's icons out at 32 and 64 pixels on a light and a dark ground, to look at.
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/palette.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

namespace
{
// Colour with r, g and b on the 0..255 scale and opacity a on 0..1, as WHITE and OUTLINE show;
// Render weighs r, g and b by a.
struct Rgba
{
    double r, g, b, a;
};

// A shape in unit coordinates (0..1 across the picture) and its colour.
struct Layer
{
    // Hit test in unit coordinates, called once per subsample by Render; Disc, Ellipse and Box
    // test with <= and >=, so a sample exactly on their edge counts as inside.
    std::function<bool(double, double)> inside;
    // Its alpha decides how much of the layers painted before it still shows through.
    Rgba colour;
};

using Layers = std::vector<Layer>;

// Compares squared distances, so no square root is taken per sample.
std::function<bool(double, double)> Disc(double cx, double cy, double radius)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

std::function<bool(double, double)> Ellipse(double cx, double cy, double rx, double ry)
{
    // Each axis is scaled by its own radius; e.g. Ellipse(0.5, 0.5, 0.11, 0.25) spans x 0.39..0.61
    // and y 0.25..0.75, the upright oval of the "Web Link" globe.
    return [=](double x, double y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1.0; };
}

std::function<bool(double, double)> Box(double left, double top, double right, double bottom)
{
    // All four edges are inclusive.
    return [=](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

// Even-odd fill of a closed polygon.
std::function<bool(double, double)> Polygon(std::vector<std::pair<double, double>> points)
{
    // The points are captured by value, so the returned test keeps its own copy after the caller's
    // vector is gone.
    return [points](double x, double y) {
        bool in = false;
        // j trails i by one and starts at the last point, so the pair (j, i) visits every edge,
        // including the closing edge from the last point back to the first.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            // The first test keeps only edges that straddle the horizontal line through y; this
            // also excludes horizontal edges, so yj - yi is never zero in the division. The second
            // test asks whether the edge crosses that line right of x. Each crossing flips `in`,
            // so an odd count means inside.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                in = !in;
        }
        return in;
    };
}

// The polygon turned by `quarterTurns` x 90 degrees clockwise about the centre.
std::vector<std::pair<double, double>> Turned(std::vector<std::pair<double, double>> points, int quarterTurns)
{
    // One quarter turn maps (x, y) to (1 - y, x), which with y growing downwards as in Render
    // turns clockwise about (0.5, 0.5); e.g. the arrow tip (0.5, 0.22) goes to (0.78, 0.5) after
    // one turn, pointing right, and to (0.22, 0.5) after three, pointing left.
    for (int turn = 0; turn < quarterTurns; ++turn)
        for (auto& [x, y] : points)
            std::tie(x, y) = std::make_pair(1.0 - y, x);
    return points;
}

// Linear blend: amount 0 keeps colour, 1 gives with, and alpha stays that of colour; e.g. the
// "Default" blue (0, 122, 204) mixed with WHITE at 0.25 gives (63.75, 155.25, 216.75).
Rgba Mix(const Rgba& colour, const Rgba& with, double amount)
{
    return {colour.r + (with.r - colour.r) * amount, colour.g + (with.g - colour.g) * amount,
            colour.b + (with.b - colour.b) * amount, colour.a};
}

const Rgba WHITE{255, 255, 255, 1};
// Its alpha below 1 lets part of the Over halo show through the outline and leaves that ring
// slightly translucent in saved PNGs.
const Rgba OUTLINE{24, 24, 24, 0.92};

// main writes the states as files 0, 1 and 2 in this order.
enum class State
{
    Normal,
    Over,
    Down
};

// The badge behind every glyph; `fill` is the icon's colour in this state.
Layers Badge(State state, const Rgba& fill)
{
    // Layers run back to front, and later entries paint over earlier ones in Render; radii 0.47,
    // 0.42 and 0.355 leave an outline ring 0.05 wide and a white ring 0.065 wide around the fill.
    Layers layers;
    // Only the mouse-over state gets a translucent white halo out to the picture's edge, so it
    // looks larger than the other two.
    if (state == State::Over)
        layers.push_back({Disc(0.5, 0.5, 0.5), {255, 255, 255, 0.55}});
    layers.push_back({Disc(0.5, 0.5, 0.47), OUTLINE});
    layers.push_back({Disc(0.5, 0.5, 0.42), WHITE});
    layers.push_back({Disc(0.5, 0.5, 0.355), fill});
    return layers;
}

// `name` becomes the icon's folder name, and `colour` is the Normal fill that main lightens or
// darkens for the other states.
struct Icon
{
    const char* name;
    Rgba colour;
    // The glyph over the badge, in white and in the fill colour.
    std::function<Layers(const Rgba& fill)> glyph;
};

std::vector<Icon> Icons()
{
    // The arrow points up in unit coordinates; the three arrow icons share it, turned by 0, 1 or 3
    // quarter turns.
    const std::vector<std::pair<double, double>> arrowUp{{0.5, 0.22},  {0.75, 0.49}, {0.6, 0.49}, {0.6, 0.76},
                                                         {0.4, 0.76}, {0.4, 0.49},  {0.25, 0.49}};
    // arrow(turns) yields a glyph that ignores the fill and draws the turned arrow in white,
    // turning the polygon afresh on each call.
    auto arrow = [arrowUp](int turns) {
        return [arrowUp, turns](const Rgba&) { return Layers{{Polygon(Turned(arrowUp, turns)), WHITE}}; };
    };
    return {
        {"Default", {0, 122, 204, 1},
         [](const Rgba& fill) {
             // White, fill and white discs over the badge's fill form a target of concentric
             // rings.
             return Layers{{Disc(0.5, 0.5, 0.2), WHITE}, {Disc(0.5, 0.5, 0.13), fill}, {Disc(0.5, 0.5, 0.075), WHITE}};
         }},
        {"Arrow Forward", {40, 150, 60, 1}, arrow(0)},
        {"Arrow Right", {40, 150, 60, 1}, arrow(1)},
        {"Arrow Left", {40, 150, 60, 1}, arrow(3)},
        {"Information", {30, 90, 200, 1},
         [](const Rgba&) { return Layers{{Disc(0.5, 0.3, 0.07), WHITE}, {Box(0.43, 0.42, 0.57, 0.76), WHITE}}; }},
        {"Photo", {225, 110, 0, 1},
         [](const Rgba& fill) {
             // A white frame with a fill-coloured inside, then a white mountain shape and a small
             // white disc drawn on that inside.
             return Layers{{Box(0.25, 0.31, 0.75, 0.7), WHITE},
                           {Box(0.3, 0.36, 0.7, 0.65), fill},
                           {Polygon({{0.3, 0.65}, {0.43, 0.47}, {0.52, 0.58}, {0.58, 0.51}, {0.7, 0.65}}), WHITE},
                           {Disc(0.61, 0.43, 0.045), WHITE}};
         }},
        {"Web Link", {120, 60, 190, 1},
         [](const Rgba& fill) {
             // A globe: an outer ring, a meridian ring made from the two ellipses, and an equator
             // and axis from the two thin boxes, in white over the fill.
             return Layers{{Disc(0.5, 0.5, 0.25), WHITE},   {Disc(0.5, 0.5, 0.2), fill},
                           {Ellipse(0.5, 0.5, 0.11, 0.25), WHITE}, {Ellipse(0.5, 0.5, 0.065, 0.2), fill},
                           {Box(0.26, 0.475, 0.74, 0.525), WHITE}, {Box(0.475, 0.26, 0.525, 0.74), WHITE}};
         }},
    };
}

// Paints the layers with 4 x 4 samples per pixel; a pressed icon sits one step lower right.
wxImage Render(const Layers& layers, int size, double shift)
{
    // 4 x 4 subsamples give 17 coverage levels at a shape's edge, from none to all 16 samples
    // inside.
    constexpr int SAMPLES = 4;
    wxImage image(size, size);
    image.InitAlpha();
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px)
        {
            double r = 0, g = 0, b = 0, a = 0; // premultiplied sums
            for (int sy = 0; sy < SAMPLES; ++sy)
                for (int sx = 0; sx < SAMPLES; ++sx)
                {
                    // Samples sit at the centres of the 4 x 4 subcells, divided by size into unit
                    // coordinates; subtracting shift moves the whole drawing down and right, by
                    // one pixel when main passes its step for Down.
                    const double x = (px + (sx + 0.5) / SAMPLES) / size - shift;
                    const double y = (py + (sy + 0.5) / SAMPLES) / size - shift;
                    // Each sample starts transparent, and each layer containing it is composited
                    // over it with the "over" rule, so c holds premultiplied colour and alpha c.a.
                    Rgba c{0, 0, 0, 0};
                    for (const Layer& layer : layers)
                        if (layer.inside(x, y))
                        {
                            const double k = layer.colour.a;
                            c = {layer.colour.r * k + c.r * (1 - k), layer.colour.g * k + c.g * (1 - k),
                                 layer.colour.b * k + c.b * (1 - k), k + c.a * (1 - k)};
                        }
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += c.a;
                }
            const double n = SAMPLES * SAMPLES;
            // Mean coverage over the 16 samples.
            const double alpha = a / n;
            // Dividing the premultiplied mean by alpha turns it back into the straight colour a
            // PNG stores; a pixel no layer touches gets colour 0 and alpha 0. E.g. 8 white samples
            // and 8 empty ones: 8 * 255 / 16 / 0.5 = 255.
            auto channel = [&](double premultiplied) {
                return static_cast<unsigned char>(alpha > 0 ? std::clamp(premultiplied / n / alpha, 0.0, 255.0) : 0);
            };
            image.SetRGB(px, py, channel(r), channel(g), channel(b));
            // Coverage becomes the alpha byte, e.g. 0.5 rounds to 128.
            image.SetAlpha(px, py, static_cast<unsigned char>(std::lround(alpha * 255)));
        }
    return image;
}

// GIF keeps one transparent colour: pixels at least half covered become opaque. The colours
// are rounded ever more coarsely until they fit the palette beside the transparent one.
bool SaveGif(wxImage image, const wxString& path)
{
    // image is rounded and keyed; original keeps the unrounded pixels, so every pass rounds from
    // the source and not from the previous pass.
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const wxImage original = image;
    std::set<unsigned long> colours;
    // step runs 1, 2, 4 ... 64, rounding each channel to the nearest multiple capped at 255, e.g.
    // step 8 turns 203 into (203 + 4) / 8 * 8 = 200. Only pixels with alpha at least 128 count,
    // and the loop stops at the first step leaving at most 255 colours, keeping one palette slot
    // for the key.
    for (int step = 1; step <= 64; step *= 2)
    {
        colours.clear();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                auto round = [step](unsigned char c) { return static_cast<unsigned char>(std::min(255, (c + step / 2) / step * step)); };
                const unsigned char r = round(original.GetRed(x, y));
                const unsigned char g = round(original.GetGreen(x, y));
                const unsigned char b = round(original.GetBlue(x, y));
                image.SetRGB(x, y, r, g, b);
                if (original.GetAlpha(x, y) >= 128)
                    colours.insert((static_cast<unsigned long>(r) << 16) | (g << 8) | b);
            }
        if (colours.size() < 256)
            break;
    }
    // If even steps of 64 leave 256 or more colours, nothing is written, and main reports the
    // path.
    if (colours.size() >= 256)
        return false;
    // A key colour no opaque pixel uses.
    unsigned long key = 0xFF00FF;
    // Steps the key down until no opaque pixel has that colour, so transparent pixels cannot be
    // confused with drawn ones.
    while (colours.count(key))
        --key;
    // The palette holds the opaque colours in the set's ascending order, then the key as its last
    // entry.
    std::vector<unsigned char> red, green, blue;
    for (unsigned long colour : colours)
    {
        red.push_back(static_cast<unsigned char>(colour >> 16));
        green.push_back(static_cast<unsigned char>(colour >> 8));
        blue.push_back(static_cast<unsigned char>(colour));
    }
    red.push_back(static_cast<unsigned char>(key >> 16));
    green.push_back(static_cast<unsigned char>(key >> 8));
    blue.push_back(static_cast<unsigned char>(key));
    // Pixels under half coverage take the key colour, so the soft PNG edge becomes a hard one
    // here.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (original.GetAlpha(x, y) < 128)
                image.SetRGB(x, y, red.back(), green.back(), blue.back());
    // With the alpha channel gone, the mask colour is the only transparency in the saved GIF.
    image.ClearAlpha();
    image.SetPalette(wxPalette(static_cast<int>(red.size()), red.data(), green.data(), blue.data()));
    image.SetMaskColour(red.back(), green.back(), blue.back());
    return image.SaveFile(path, wxBITMAP_TYPE_GIF);
}

// Every icon of `library` in its three states, at 32 and at 64 pixels, on light and dark.
bool SaveSheet(const wxString& library, const wxString& path)
{
    wxArrayString folders;
    // Lists files in the library and its subfolders; sorting full paths groups each folder's files
    // together in name order, so 0, 1 and 2 come out as Normal, Over and Down.
    wxDir::GetAllFiles(library, &folders, wxString(), wxDIR_FILES | wxDIR_DIRS);
    folders.Sort();
    std::vector<std::vector<wxImage>> icons; // per icon folder, its pictures in name order
    wxString current;
    for (const wxString& file : folders)
    {
        // A new row starts whenever the folder changes; files that do not load are skipped, and
        // only a folder's first three pictures are kept.
        const wxString folder = wxFileName(file).GetPath();
        if (folder != current)
        {
            icons.emplace_back();
            current = folder;
        }
        wxImage picture(file);
        if (picture.IsOk() && icons.back().size() < 3)
            icons.back().push_back(picture);
    }
    const int cell = 72;
    // Columns 0-5 are on the light ground and 6-11 on the dark; in each half, 0-2 are the states
    // at 32 pixels and 3-5 at 64.
    const int columns = 12; // 3 states x 2 sizes x 2 grounds
    wxImage sheet(columns * cell, static_cast<int>(icons.size()) * cell);
    for (size_t row = 0; row < icons.size(); ++row)
        for (int column = 0; column < columns; ++column)
        {
            // The whole cell gets its ground first, so a state a folder lacks still shows as a
            // plain cell.
            const bool dark = column >= 6;
            const unsigned char ground = dark ? 40 : 235;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x)
                    sheet.SetRGB(column * cell + x, static_cast<int>(row) * cell + y, ground, ground, ground);
            // E.g. column 10: dark since 10 >= 6, state 10 % 3 = 1 (Over), size 64 since 10 % 6 =
            // 4 is not below 3.
            const size_t state = column % 3;
            if (state >= icons[row].size())
                continue;
            const int size = (column % 6) < 3 ? 32 : 64;
            wxImage picture = icons[row][state];
            if (picture.HasMask())
                picture.InitAlpha(); // before scaling, so the key colour does not bleed in
            picture.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
            // Centred in its 72-pixel cell: (72 - 32) / 2 = 20 pixels of ground around a 32-pixel
            // icon, 4 around a 64-pixel one.
            const int left = column * cell + (cell - size) / 2;
            const int top = static_cast<int>(row) * cell + (cell - size) / 2;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                {
                    // Pictures without alpha are drawn opaque; the rest blend over the ground by
                    // their alpha, truncated to a byte.
                    const double k = picture.HasAlpha() ? picture.GetAlpha(x, y) / 255.0 : 1.0;
                    auto blend = [&](unsigned char c) { return static_cast<unsigned char>(c * k + ground * (1 - k)); };
                    sheet.SetRGB(left + x, top + y, blend(picture.GetRed(x, y)), blend(picture.GetGreen(x, y)),
                                 blend(picture.GetBlue(x, y)));
                }
        }
    return sheet.SaveFile(path, wxBITMAP_TYPE_PNG);
}
}

int main(int argc, char** argv)
{
    wxInitializer initializer;
    // A failed initialisation or a missing argument prints the usage and exits with 2; later
    // failures exit with 1.
    if (!initializer.IsOk() || argc < 2)
    {
        std::fprintf(stderr, "usage: vct_iconart OUTPUT_FOLDER [SIZE]\n");
        return 2;
    }
    wxInitAllImageHandlers();
    wxLog::SetActiveTarget(new wxLogStderr);
    // Sheet mode needs exactly two more arguments; another count, or a failed save, exits with 1.
    if (wxString(argv[1]) == "--sheet")
        return argc == 4 && SaveSheet(wxString::FromUTF8(argv[2]), wxString::FromUTF8(argv[3])) ? 0 : 1;
    const wxString output = wxString::FromUTF8(argv[1]);
    // SIZE below 16, or text that atoi reads as 0, becomes 16; with no SIZE, icons are 32 pixels.
    const int size = argc > 2 ? std::max(16, std::atoi(argv[2])) : 32;
    // One pixel's width in unit coordinates, the shift Render gives the Down state.
    const double step = 1.0 / size;

    for (const Icon& icon : Icons())
    {
        const wxString folder = output + wxFILE_SEP_PATH + icon.name;
        // Creates the icon folder and any missing parents, and does not fail when it already
        // exists.
        if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
            return 1;
        const State states[] = {State::Normal, State::Over, State::Down};
        for (int i = 0; i < 3; ++i)
        {
            const State state = states[i];
            // Over lightens the icon colour a quarter toward white, Down darkens it a quarter
            // toward black; the same fill goes to the badge and to the glyph.
            const Rgba fill = state == State::Over   ? Mix(icon.colour, WHITE, 0.25)
                              : state == State::Down ? Mix(icon.colour, Rgba{0, 0, 0, 1}, 0.25)
                                                     : icon.colour;
            Layers layers = Badge(state, fill);
            const Layers glyph = icon.glyph(fill);
            // Glyph layers come after the badge, so they paint over it.
            layers.insert(layers.end(), glyph.begin(), glyph.end());
            const wxImage image = Render(layers, size, state == State::Down ? step : 0.0);
            const bool gif = wxString(icon.name) == "Default";
            const wxString path = folder + wxFILE_SEP_PATH + wxString::Format("%d.%s", i, gif ? "gif" : "png");
            // The first write that fails ends the run with 1, leaving the files already written in
            // place.
            if (!(gif ? SaveGif(image, path) : image.SaveFile(path, wxBITMAP_TYPE_PNG)))
            {
                std::fprintf(stderr, "cannot write %s\n", static_cast<const char*>(path.utf8_str()));
                return 1;
            }
        }
    }
    return 0;
}
