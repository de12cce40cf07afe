/*
 * Computes the panorama's geometry with no window or GL state. An orthonormal view frame built
 * from pan and tilt maps window pixels to sphere directions and back, and yields the visible
 * latitude and longitude ranges. MakeTileGrid cuts an image into textures with one-texel borders;
 * its TileGrid then feeds TileCopies, which lists the rectangles that fill one texture, BandCopies
 * and RowsNeededForTileRow, which cut those copies to rows arriving from the top, MakeTileMesh,
 * which places a tile on the unit sphere, and VisibleTiles, which marks the tiles a visible range
 * touches.
 */
#include "view/PanoMath.h"

#include <algorithm>
#include <cmath>

namespace PanoGLView
{
namespace
{
constexpr double PI = 3.14159265358979323846;
// Multiplying by DEG turns degrees into radians; dividing turns radians back.
constexpr double DEG = PI / 180.0;

double Wrap360(double angle)
{
    // fmod keeps the sign of its first argument, so negative remainders move up by 360: -30 gives
    // 330, 725 gives 5.
    double wrapped = std::fmod(angle, 360.0);
    return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

// Column-major 4 x 4 product a * b.
std::array<float, 16> Multiply(const std::array<double, 16>& a, const std::array<double, 16>& b)
{
    std::array<float, 16> result{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            result[column * 4 + row] = static_cast<float>(sum);
        }
    return result;
}
}

AngleRange AngleRange::Sphere()
{
    // Fields in declaration order: tilt -90..90, pan -180..180, fov 0..180.
    return {-90.0, 90.0, -180.0, 180.0, 0.0, 180.0};
}

double LongitudeToPan(double longitude)
{
    // Shifts by 180 into -180..180: longitude 180, the image centre, gives pan 0; -90 gives 90 and
    // 90 gives -90.
    return longitude < 0 ? longitude + 180.0 : longitude - 180.0;
}

double LatitudeToTilt(double latitude)
{
    // Latitude 90, the horizon, gives tilt 0; latitude 0, straight up, gives 90.
    return 90.0 - latitude;
}

double WrapOnce(double pan)
{
    // One correction only: 370 gives 10 and -10 gives 350, but 360 itself stays, and values beyond
    // -360..720 remain outside 0..360.
    if (pan > 360.0)
        return pan - 360.0;
    if (pan < 0.0)
        return pan + 360.0;
    return pan;
}

void PanoCamera::SetClientSize(int w, int h)
{
    width = w;
    height = h;
    // A zero height gives aspect 1 instead of a division by zero.
    aspect = h > 0 ? static_cast<double>(w) / h : 1.0;
}

void PanoCamera::Rotate(double dPan, double dTilt, double dFov)
{
    // Tilt and fov are not clamped here.
    pan = WrapOnce(pan + dPan);
    tilt += dTilt;
    fov += dFov;
}

// The view's frame: right, down and forward unit vectors in sphere coordinates, where a
// direction (X, Y, Z) has longitude atan2(X, -Z) and Y grows downward.
namespace
{
struct Frame
{
    double right[3];
    double down[3];
    double forward[3];
};

Frame ViewFrame(double pan, double tilt)
{
    // lambda adds 180 so pan 0 looks along +Z, longitude atan2(0, -1) = 180, the image centre.
    // Right stays horizontal; down and forward turn about it by the tilt, so a positive tilt gives
    // forward a positive Y, looking down.
    const double lambda = (pan + 180.0) * DEG;
    const double mu = tilt * DEG;
    return {{std::cos(lambda), 0.0, std::sin(lambda)},
            {-std::sin(mu) * std::sin(lambda), std::cos(mu), std::sin(mu) * std::cos(lambda)},
            {std::cos(mu) * std::sin(lambda), std::sin(mu), -std::cos(mu) * std::cos(lambda)}};
}
}

Direction PanoCamera::ScreenToSphere(double x, double y, double dPan, double dTilt, double dFov) const
{
    const double viewPan = WrapOnce(pan + dPan);
    const double t = std::tan((fov + dFov) * DEG / 2.0);
    // a and b place the pixel on the image plane one unit in front of the eye: the centre is (0,
    // 0), the top and bottom edges at -t and t, the sides at aspect times that. With fov 90, t is
    // 1, so the bottom edge looks 45 degrees below the centre.
    const double a = (x / width - 0.5) * 2.0 * aspect * t;
    const double b = (y / height - 0.5) * 2.0 * t;
    const Frame f = ViewFrame(viewPan, tilt + dTilt);
    double d[3];
    for (int i = 0; i < 3; ++i)
        d[i] = a * f.right[i] + b * f.down[i] + f.forward[i];
    Direction result;
    result.longitude = std::atan2(d[0], -d[2]) / DEG;
    // Elevation below the horizontal plane, shifted by 90 so straight down (Y positive) reads 180.
    result.latitude = std::atan2(d[1], std::sqrt(d[0] * d[0] + d[2] * d[2])) / DEG + 90.0;
    return result;
}

bool PanoCamera::SphereToScreen(const Direction& direction, double& x, double& y) const
{
    const double lon = direction.longitude * DEG;
    // Rebuilds the unit vector that ScreenToSphere takes apart, el being the signed angle from the
    // horizontal.
    const double el = (direction.latitude - 90.0) * DEG;
    const double d[3] = {std::sin(lon) * std::cos(el), std::sin(el), -std::cos(lon) * std::cos(el)};
    const Frame f = ViewFrame(pan, tilt);
    const double along = d[0] * f.forward[0] + d[1] * f.forward[1] + d[2] * f.forward[2];
    // Directions on or behind the plane through the eye have no screen point, and dividing by a
    // near-zero along would blow up.
    if (along <= 1e-9)
        return false;
    const double a = (d[0] * f.right[0] + d[1] * f.right[1] + d[2] * f.right[2]) / along;
    const double b = (d[0] * f.down[0] + d[1] * f.down[1] + d[2] * f.down[2]) / along;
    const double t = std::tan(fov * DEG / 2.0);
    // Inverts ScreenToSphere's formulas for a and b.
    x = (a / (2.0 * aspect * t) + 0.5) * width;
    y = (b / (2.0 * t) + 0.5) * height;
    return true;
}

AngleRange PanoCamera::ComputeVisibleRange() const
{
    AngleRange range;
    const int halfWidth = width / 2;
    // The bottom row gives tiltMax and the top row tiltMin. On an edge past the horizon the
    // extreme latitude lies at its middle column, on an edge short of it at its corner, so
    // halfWidth or 0 is chosen by the side of the horizon the edge falls on.
    range.tiltMax = ScreenToSphere(fov / 2 + tilt > 0 ? halfWidth : 0, height).latitude;
    range.tiltMin = ScreenToSphere(tilt - fov / 2 < 0 ? halfWidth : 0, 0).latitude;
    // A view reaching past straight down or straight up takes that pole, 179.99999 staying just
    // below 180.
    if (fov / 2 + tilt > 90)
        range.tiltMax = 179.99999;
    else if (tilt - fov / 2 < -90)
        range.tiltMin = 0;
    // With a pole in the frame every longitude is visible.
    if (tilt + fov / 2 > 90 || tilt - fov / 2 < -90)
    {
        range.panMin = 0;
        range.panMax = 359.99999;
        return range;
    }
    // The left edge's longitude at the corner on the side the view tilts toward, bottom when
    // looking down, moved into 0..360.
    range.panMin = ScreenToSphere(0, tilt > 0 ? height : 0).longitude;
    if (range.panMin < 0)
        range.panMin += 360.0;
    // Pan 0, tilt 0, fov 90, aspect 1 puts the left edge at longitude 135; 2 * 0 - 135 + 360 is
    // 225, 45 degrees right of the centre longitude 180.
    range.panMax = 2.0 * pan - range.panMin;
    // The mirror of the left edge about the centre longitude (pan + 180) needs 360 more.
    range.panMax = Wrap360(range.panMax + 360.0);
    return range;
}

std::array<float, 16> PanoCamera::ModelView() const
{
    const double ct = std::cos(tilt * DEG), st = std::sin(tilt * DEG);
    const double yaw = (pan + 180.0) * DEG;
    const double cy = std::cos(yaw), sy = std::sin(yaw);
    // rx turns about X by the tilt and ry about Y by pan + 180, each written column by column; in
    // rx * ry the yaw acts on a vertex first.
    const std::array<double, 16> rx = {1, 0, 0, 0, 0, ct, st, 0, 0, -st, ct, 0, 0, 0, 0, 1};
    const std::array<double, 16> ry = {cy, 0, -sy, 0, 0, 1, 0, 0, sy, 0, cy, 0, 0, 0, 0, 1};
    return Multiply(rx, ry);
}

int ChooseTileSize(int glMaxTextureSize)
{
    // A GL maximum of 16384 gives 2048; one of 1024 stays 1024.
    return std::min(glMaxTextureSize, TILE_SIZE_CAP);
}

TileGrid MakeTileGrid(int imageWidth, int imageHeight, int tileSize, const AngleRange& extent, bool exactTextures)
{
    TileGrid grid;
    // A non-positive size or a tile under 4 texels returns an empty grid whose TileCount is 0.
    if (imageWidth <= 0 || imageHeight <= 0 || tileSize < 4)
        return grid;
    grid.imageWidth = imageWidth;
    grid.imageHeight = imageHeight;
    // Two texels of each tile are borders. A 4000-wide image with tileSize 2048 has content 2046,
    // hence 2 columns by ceiling division, each 2000 pixels, in textures 2002 wide when exact and
    // 2048 otherwise.
    const int content = tileSize - 2;
    grid.columns = (imageWidth + content - 1) / content;
    grid.rows = (imageHeight + content - 1) / content;
    grid.contentWidth = imageWidth / grid.columns;
    grid.contentHeight = imageHeight / grid.rows;
    grid.textureWidth = exactTextures ? grid.contentWidth + 2 : tileSize;
    grid.textureHeight = exactTextures ? grid.contentHeight + 2 : tileSize;
    // Mesh quads are shared out over the columns, rounding up; the vertical share is halved
    // because latitude spans 180 degrees against longitude's 360.
    grid.segmentsX = (MESH_SEGMENTS + grid.columns - 1) / grid.columns;
    grid.segmentsY = (MESH_SEGMENTS + 2 * grid.rows - 1) / (2 * grid.rows);
    grid.tileLongitude = (extent.panMax - extent.panMin) * DEG / grid.columns;
    grid.tileLatitude = (extent.tiltMax - extent.tiltMin) * DEG / grid.rows;
    grid.latitudeOrigin = extent.tiltMin * DEG + PI / 2;
    grid.longitudeOrigin = extent.panMin * DEG + PI;
    // The content's share of the texture, 2000 / 2048 or about 0.977 in the example: border and
    // padding texels lie outside 0..maxU and are read only by filtering at the edges.
    grid.maxU = static_cast<double>(grid.contentWidth) / grid.textureWidth;
    grid.maxV = static_cast<double>(grid.contentHeight) / grid.textureHeight;
    return grid;
}

std::vector<TexelCopy> TileCopies(const TileGrid& grid, int row, int column)
{
    const int w = grid.imageWidth, h = grid.imageHeight;
    const int cw = grid.contentWidth, ch = grid.contentHeight;
    const int lastX = grid.textureWidth - 1, lastY = grid.textureHeight - 1;
    const double stepX = static_cast<double>(w) / grid.columns;
    const double stepY = static_cast<double>(h) / grid.rows;
    const bool lastColumn = column == grid.columns - 1;
    const bool lastRow = row == grid.rows - 1;
    // Tile origins come from the fractional step, truncated to whole pixels.
    const int x0 = static_cast<int>(column * stepX);
    const int y0 = static_cast<int>(row * stepY);
    // Content plus the right neighbour's first column and the lower neighbour's first row read
    // straight from the image; the last column and row get theirs from the extra copies below.
    const int wc = lastColumn ? cw : cw + 1;
    const int hc = lastRow ? ch : ch + 1;
    // Last content column of the tile to the left and last content row of the tile above;
    // the image wraps left and right, and repeats its first row above the top.
    const int xLeft = column == 0 ? w - 1 : static_cast<int>((column - 1) * stepX + cw - 1);
    const int yTop = row == 0 ? 0 : static_cast<int>((row - 1) * stepY + ch - 1);

    // In the 4000-wide example column 0 copies image columns 0..2000 and puts column 3999 into its
    // last texel; column 1 copies 2000..3999, puts 1999 into its last texel and image column 0
    // into texel 2000.
    std::vector<TexelCopy> copies = {
        {0, 0, x0, y0, wc, hc},
        {lastX, 0, xLeft, y0, 1, hc},
        {0, lastY, x0, yTop, wc, 1},
        {lastX, lastY, xLeft, yTop, 1, 1},
    };
    if (lastColumn)
    {
        // The last column's right border wraps round to image column 0.
        copies.push_back({cw, 0, 0, y0, 1, hc});
        copies.push_back({cw, lastY, 0, yTop, 1, 1});
    }
    if (lastRow)
    {
        // The bottom border repeats the image's last row, as the top border repeats its first.
        copies.push_back({0, ch, x0, h - 1, wc, 1});
        copies.push_back({lastX, ch, xLeft, h - 1, 1, 1});
    }
    if (lastColumn && lastRow)
        copies.push_back({cw, ch, 0, h - 1, 1, 1});
    return copies;
}

std::vector<BandCopy> BandCopies(const TileGrid& grid, int firstRow, int rowCount)
{
    std::vector<BandCopy> result;
    const int endRow = firstRow + rowCount;
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column)
            for (TexelCopy copy : TileCopies(grid, row, column))
            {
                // Clips the source rows to the band and moves the destination down by the rows cut
                // from the top: source rows 0..1000 at destY 0, cut to a band of rows 500..799,
                // become 300 rows from 500 at destY 500.
                const int top = std::max(copy.srcY, firstRow);
                const int bottom = std::min(copy.srcY + copy.height, endRow);
                // Copies outside the band are dropped, so a band may touch only some tiles.
                if (top >= bottom)
                    continue;
                copy.destY += top - copy.srcY;
                copy.height = bottom - top;
                copy.srcY = top;
                result.push_back({row * grid.columns + column, copy});
            }
    return result;
}

int RowsNeededForTileRow(const TileGrid& grid, int row)
{
    int needed = 0;
    // Column 0 stands for the whole tile row, since every source row a copy reads depends on the
    // row alone. With 2000 image rows in 2 tile rows, row 0 needs 1001 rows, its content plus the
    // next row's first; row 1 needs all 2000.
    for (const TexelCopy& copy : TileCopies(grid, row, 0))
        needed = std::max(needed, copy.srcY + copy.height);
    return needed;
}

int DetailReduction(int sourceWidth, int viewHeight)
{
    // Pixels around 360 degrees that the view shows at DETAIL_FOV; an empty view counts as 1 pixel
    // high.
    const double needed = 360.0 * std::max(viewHeight, 1) / DETAIL_FOV;
    int factor = 1;
    // Halves while half the width still reaches three quarters of that. With viewHeight 240,
    // needed is 8640; a 40000 width passes at 20000 and 10000 and stops at 5000, so the factor is
    // 4. The next loop halves further only above MAX_DETAIL_WIDTH.
    while (sourceWidth / (2.0 * factor) >= 0.75 * needed)
        factor *= 2;
    while (sourceWidth / static_cast<double>(factor) > MAX_DETAIL_WIDTH)
        factor *= 2;
    return factor;
}

TileMesh MakeTileMesh(const TileGrid& grid, int row, int column)
{
    TileMesh mesh;
    mesh.stripCount = grid.segmentsY;
    mesh.verticesPerStrip = 2 * (grid.segmentsX + 1);
    mesh.vertices.reserve(static_cast<size_t>(mesh.stripCount) * mesh.verticesPerStrip * 5);
    const double segmentLongitude = grid.tileLongitude / grid.segmentsX;
    const double segmentLatitude = grid.tileLatitude / grid.segmentsY;
    auto emit = [&mesh](double u, double v, double theta, double phi) {
        // Each vertex is u, v, then the unit-sphere point for longitude angle theta and latitude
        // angle phi.
        for (double value : {u, v, std::cos(theta) * std::cos(phi), -std::sin(phi), std::sin(theta) * std::cos(phi)})
            mesh.vertices.push_back(static_cast<float>(value));
    };
    for (int s = 0; s < grid.segmentsY; ++s)
    {
        // Row 0, segment 0 starts at phi = extent.tiltMin in radians, because latitudeOrigin
        // carries that plus pi / 2.
        const double phiTop = row * grid.tileLatitude - PI / 2 + grid.latitudeOrigin + s * segmentLatitude;
        const double phiBottom = phiTop + segmentLatitude;
        const double vTop = grid.maxV * s / grid.segmentsY;
        const double vBottom = grid.maxV * (s + 1) / grid.segmentsY;
        for (int k = 0; k <= grid.segmentsX; ++k)
        {
            // k = 0 is the tile's edge at the larger theta, where u is maxU; theta then falls one
            // segment per step as u falls to 0.
            const double theta = (column + 1) * grid.tileLongitude - PI / 2 + grid.longitudeOrigin - k * segmentLongitude;
            const double u = grid.maxU * (1.0 - static_cast<double>(k) / grid.segmentsX);
            // Bottom then top at each step, the pairing a triangle strip needs.
            emit(u, vBottom, theta, phiBottom);
            emit(u, vTop, theta, phiTop);
        }
    }
    return mesh;
}

std::vector<unsigned char> VisibleTiles(const TileGrid& grid, const AngleRange& extent, const AngleRange& visible)
{
    std::vector<unsigned char> tiles(static_cast<size_t>(grid.TileCount()), 0);
    // An empty grid gives an empty vector.
    if (grid.TileCount() == 0)
        return tiles;
    const double columnDegrees = grid.tileLongitude / DEG;
    const double rowDegrees = grid.tileLatitude / DEG;

    // Rows: latitudes are 0 at the top; the image starts at its extent's upper edge.
    const double top = extent.tiltMin + 90.0;
    // Latitudes become row units from the image's top edge, clamped to the grid: with tiltMin -90
    // and 4 rows of 45 degrees, a visible 60..120 marks rows 1 and 2.
    const int firstRow = std::max(0, static_cast<int>(std::floor((visible.tiltMin - top) / rowDegrees)));
    const int lastRow = std::min(grid.rows - 1, static_cast<int>(std::floor((visible.tiltMax - top) / rowDegrees)));

    // Columns: the visible longitudes run from panMin to panMax, through 0 when panMax is
    // smaller; the image's left edge is at longitude extent.panMin + 180.
    const double left = extent.panMin + 180.0;
    const double start = Wrap360(visible.panMin - left);
    const double span = Wrap360(visible.panMax - visible.panMin);
    // Columns count from the start, the count clamped to the grid and wrapped by the modulo below:
    // with 4 columns of 90 degrees from longitude 0, a range from 300 to 30 gives start 300, span
    // 90, first column 3 and count 2, marking columns 3 and 0.
    const int firstColumn = static_cast<int>(std::floor(start / columnDegrees));
    const int count = std::min(grid.columns, static_cast<int>(std::floor((start + span) / columnDegrees)) - firstColumn + 1);

    for (int row = firstRow; row <= lastRow; ++row)
        for (int k = 0; k < count; ++k)
        {
            const int column = (firstColumn + k) % grid.columns;
            tiles[static_cast<size_t>(row) * grid.columns + column] = 1;
        }
    return tiles;
}

AngleRange ExtentOfImage(int width, int height)
{
    // c is the height against half the width: 2:1 gives 1, the full -90..90; 4:1 gives 0.5,
    // -45..45. A non-positive width counts as 2:1. Pan always covers the full circle and the fov
    // fields stay unset.
    const float c = width > 0 ? 2.0f * height / width : 1.0f;
    AngleRange extent;
    extent.tiltMin = -90.0 * c;
    extent.tiltMax = 90.0 * c;
    extent.panMin = -180.0;
    extent.panMax = 180.0;
    return extent;
}
}
