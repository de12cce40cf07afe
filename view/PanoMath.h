// The geometry of the panorama view, free of any window or GL context: the camera
// (pan, tilt, field of view on a client size), screen-to-sphere conversion, the texture
// tile grid over the image with its border copies, the tile meshes and the set of tiles a
// view can see. The GL renderer and the canvases only apply what is computed here.
//
// Conventions: angles in degrees. Pan 0 looks at the image's centre column, positive pan
// turns toward larger columns. The camera's tilt is positive looking down (the dialogs
// keep it positive up and negate it). Sphere directions are a longitude in -180..180 and
// a latitude from 0 (straight up) to 180 (straight down).
#pragma once

#include <array>
#include <vector>

namespace PanoGLView
{
// A range field of this value is not set.
constexpr double ANGLE_UNSET = 6000.0;
// Largest side of one texture, whatever the GL maximum: large enough that a big panorama
// is a few dozen textures, small enough that one tile upload stays short.
constexpr int TILE_SIZE_CAP = 2048;
// Quads around the whole sphere horizontally.
constexpr int MESH_SEGMENTS = 128;

struct AngleRange
{
    double tiltMin = ANGLE_UNSET;
    double tiltMax = ANGLE_UNSET;
    double panMin = ANGLE_UNSET;
    double panMax = ANGLE_UNSET;
    double fovMin = ANGLE_UNSET;
    double fovMax = ANGLE_UNSET;

    // Tilt -90..90, pan -180..180, fov 0..180: a whole sphere.
    static AngleRange Sphere();
};

inline bool IsSet(double angle)
{
    return angle != ANGLE_UNSET;
}

struct Direction
{
    double longitude = 0.0; // -180..180
    double latitude = 90.0; // 0 up .. 180 down
};

// Longitude in the pan convention (pan 0 at the image's centre column).
double LongitudeToPan(double longitude);
// Latitude as a tilt positive up.
double LatitudeToTilt(double latitude);
// Brings an angle into 0..360 by one correction of 360, as the view does.
double WrapOnce(double pan);

// View and client size; everything needed to relate window pixels to directions.
struct PanoCamera
{
    double pan = 0.0;
    double tilt = 0.0; // positive looks down
    double fov = 90.0; // vertical opening
    int width = 0;
    int height = 0;
    double aspect = 1.0; // width / height

    void SetClientSize(int w, int h);
    // Adds the deltas; the pan is kept in 0..360 by one correction.
    void Rotate(double dPan, double dTilt, double dFov);
    // The direction seen through window pixel (x, y) when the view is moved by the offset.
    Direction ScreenToSphere(double x, double y, double dPan = 0, double dTilt = 0, double dFov = 0) const;
    // The window point where a direction appears; false when it lies behind the viewer.
    bool SphereToScreen(const Direction& direction, double& x, double& y) const;
    // The tilt and pan (as latitude and longitude + 180, in 0..360) seen in this frame.
    AngleRange ComputeVisibleRange() const;
    // Column-major model-view rotation Rx(tilt) * Ry(pan) * Ry(180): the camera of the mesh.
    std::array<float, 16> ModelView() const;
};

// The textures over an image. Each tile holds contentWidth x contentHeight image pixels
// at texel (0, 0), the first column and row of its right and lower neighbours after them,
// and the last column and row of its left and upper neighbours in its last texel column
// and row: with repeat wrapping and linear filtering no seam shows between tiles.
struct TileGrid
{
    int imageWidth = 0;
    int imageHeight = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    int columns = 0;
    int rows = 0;
    int contentWidth = 0;
    int contentHeight = 0;
    int segmentsX = 0; // quads per tile across
    int segmentsY = 0; // quads per tile down
    double tileLongitude = 0; // radians per tile column
    double tileLatitude = 0;  // radians per tile row
    double longitudeOrigin = 0;
    double latitudeOrigin = 0;
    double maxU = 0;
    double maxV = 0;

    int TileCount() const { return columns * rows; }
};

// Tile side for a GL maximum texture size.
int ChooseTileSize(int glMaxTextureSize);
// Tiles of at most tileSize texels a side (two of them borders) over an image covering
// `extent`. With exactTextures each texture is just large enough for its tile (the GL
// has non-power-of-two textures); otherwise every texture is tileSize square.
TileGrid MakeTileGrid(int imageWidth, int imageHeight, int tileSize, const AngleRange& extent, bool exactTextures);

// One rectangle copied from the image into a tile's texture.
struct TexelCopy
{
    int destX, destY;
    int srcX, srcY;
    int width, height;
};
// The copies that fill tile (row, column): content first, then the borders.
std::vector<TexelCopy> TileCopies(const TileGrid& grid, int row, int column);

// One copy of TileCopies cut to the rows of a band, for tile `tile` (row-major).
struct BandCopy
{
    int tile;
    TexelCopy copy; // srcY counts from the image's first row
};
// What a band of image rows [firstRow, firstRow + rowCount) writes into the textures:
// every copy of every tile cut to those rows. Bands that cover the image once, in any
// cutting, write each texel of every tile exactly once, so the image can be streamed
// into the textures from the top down and never held whole.
std::vector<BandCopy> BandCopies(const TileGrid& grid, int firstRow, int rowCount);
// Image rows that must have arrived, counted from the first, before the textures of tile
// row `row` are complete (the lowest row any of its copies reads, plus one).
int RowsNeededForTileRow(const TileGrid& grid, int row);

// The narrowest field of view the detail of a panorama view is made for (the player's
// narrowest).
constexpr double DETAIL_FOV = 10.0;
// Widest level a view holds: 16384 x 8192 RGBA textures take 512 MB, already more than a
// 320 x 240 preview can show at DETAIL_FOV (8640 px around).
constexpr int MAX_DETAIL_WIDTH = 16384;
// The reduction (1, 2, 4, ...) of a picture `sourceWidth` wide for a view `viewHeight`
// pixels high: the detail the view shows at DETAIL_FOV, to within a quarter below, and
// never wider than MAX_DETAIL_WIDTH.
int DetailReduction(int sourceWidth, int viewHeight);

// A tile's mesh: segmentsY strips of 2 * (segmentsX + 1) vertices, each vertex five
// floats (u, v, x, y, z), drawn as triangle strips on the unit sphere.
struct TileMesh
{
    std::vector<float> vertices;
    int stripCount = 0;
    int verticesPerStrip = 0;
};
TileMesh MakeTileMesh(const TileGrid& grid, int row, int column);

// 1 for each tile (row-major) that the visible range can show.
std::vector<unsigned char> VisibleTiles(const TileGrid& grid, const AngleRange& extent, const AngleRange& visible);

// The band of the sphere an image covers: a 2:1 image the whole sphere, a wider one a
// band around the horizon (4:1 from 45 up to 45 down).
AngleRange ExtentOfImage(int width, int height);
}
