// Draws a panorama with fixed-function OpenGL into whatever context is current: builds
// the tile textures from the image's pixels through one tile-sized buffer (no copy of the
// image is made) and draws the tiles a camera can see. A tile's texture is filled when a
// frame first shows it, or earlier through UploadNextTile (the canvases call it when
// idle), so the first frame waits only for the tiles it shows. Knows nothing about windows; every call needs the
// caller's GL context to be current.
#pragma once

#include "view/PanoMath.h"

#include <wx/image.h>

#include <vector>

namespace PanoGLView
{
class PanoRenderer
{
public:
    PanoRenderer() = default;
    PanoRenderer(const PanoRenderer&) = delete;
    PanoRenderer& operator=(const PanoRenderer&) = delete;

    // One-time GL state and the tile size; safe to call again.
    void InitGL();

    // Replaces the textures with tiles of `area` of `image` (valid, inside the image)
    // covering `extent`. The image's pixels are shared until every tile is filled.
    void BuildTextures(const wxImage& image, const wxRect& area, const AngleRange& extent);
    // Fills one tile not filled yet; false when none is left.
    bool UploadNextTile();
    int PendingTiles() const { return m_pendingTiles; }
    // Deletes the textures; frames are black afterwards.
    void Clear();
    bool IsLoaded() const { return !m_textures.empty(); }

    // One frame into the current draw buffer (no swap).
    void Draw(const PanoCamera& camera);

    const TileGrid& Grid() const { return m_grid; }
    // Tiles of the last frame, row-major, 1 where drawn.
    const std::vector<unsigned char>& VisibleTileSet() const { return m_visible; }
    // Textures drawn in the last frame.
    int DrawnTileCount() const { return m_drawnTiles; }

private:
    bool m_initialized = false;
    bool m_exactTextures = false;
    int m_tileSize = 256;
    AngleRange m_extent = AngleRange::Sphere();
    TileGrid m_grid;
    std::vector<unsigned int> m_textures;
    std::vector<TileMesh> m_meshes;
    std::vector<unsigned char> m_visible;
    int m_drawnTiles = 0;
    std::vector<unsigned char> m_uploaded; // per tile: texture filled
    int m_pendingTiles = 0;
    wxImage m_source; // shares the pixels of the tiles still to fill
    wxPoint m_sourceOrigin; // the area's top-left pixel
    std::vector<unsigned char> m_tileBuffer;

    void UploadTile(int tile);
};
}
