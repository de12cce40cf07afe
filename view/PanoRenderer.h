// Draws a panorama with fixed-function OpenGL into whatever context is current, from up to
// two sets of textures over the same extent:
//   - the picture layer, built from an image's pixels through one tile-sized buffer (no
//     copy of the image is made); a tile is filled when a frame first shows it, or earlier
//     through UploadNextTile (the canvases call it when idle);
//   - the detail layer, streamed in bands of rows from the top down (AddDetailRows), each
//     band written into the textures it touches and dropped; a tile row is drawn once all
//     its rows have arrived, over the picture layer, which is given back when the detail
//     is complete.
// So a reduced picture shows at once and the full detail replaces it as it arrives, never
// with a black frame in between. Knows nothing about windows; every call needs the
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
    ~PanoRenderer() = default;

    // One-time GL state and the tile size; safe to call again.
    void InitGL();
    int TileSize() const { return m_tileSize; }

    // Replaces all textures with tiles of `area` of `image` (valid, inside the image)
    // covering `extent`. The image's pixels are shared until every tile is filled.
    void BuildTextures(const wxImage& image, const wxRect& area, const AngleRange& extent);
    // Fills one tile of the picture layer not filled yet; false when none is left.
    bool UploadNextTile();
    int PendingTiles() const { return m_picture.pending; }

    // Starts the detail layer: a picture of width x height covering the extent of the
    // picture layer (or `extent` when there is none), empty until its rows arrive.
    void BeginDetail(int width, int height, const AngleRange& extent);
    // Rows firstRow .. firstRow + rowCount - 1 of the detail picture, RGB, in order.
    void AddDetailRows(const unsigned char* rgb, int firstRow, int rowCount);
    bool HasDetail() const { return m_detail.grid.TileCount() > 0; }
    bool IsDetailComplete() const { return HasDetail() && m_detail.pending == 0; }
    // Detail tiles not complete yet.
    int PendingDetailTiles() const { return m_detail.pending; }
    // Detail rows received so far.
    int DetailRows() const { return m_detailRows; }

    // Deletes the textures; frames are black afterwards.
    void Clear();
    bool IsLoaded() const { return !m_picture.textures.empty() || HasDetail(); }

    // One frame into the current draw buffer (no swap).
    void Draw(const PanoCamera& camera);

    // The picture layer's grid and the detail layer's.
    const TileGrid& Grid() const { return m_picture.grid; }
    const TileGrid& DetailGrid() const { return m_detail.grid; }
    // Tiles of the picture layer in the last frame, row-major, 1 where visible.
    const std::vector<unsigned char>& VisibleTileSet() const { return m_picture.visible; }
    // Textures drawn in the last frame, both layers.
    int DrawnTileCount() const { return m_drawnTiles; }
    // Detail textures drawn in the last frame.
    int DrawnDetailTiles() const { return m_drawnDetailTiles; }

private:
    struct Layer
    {
        TileGrid grid;
        std::vector<unsigned int> textures; // 0 until the tile's texture exists
        std::vector<TileMesh> meshes;
        std::vector<unsigned char> ready; // per tile: texture complete
        std::vector<unsigned char> visible;
        int pending = 0; // tiles not complete
    };

    void MakeLayer(Layer& layer, int width, int height);
    void DeleteLayer(Layer& layer);
    // Draws the visible tiles for which `drawable` holds; returns how many.
    template <typename Drawable>
    int DrawLayer(Layer& layer, const AngleRange& visible, Drawable drawable);
    unsigned int AllocateTexture(Layer& layer, int tile);
    void UploadTile(int tile);

    bool m_initialized = false;
    bool m_exactTextures = false;
    int m_tileSize = 256;
    AngleRange m_extent = AngleRange::Sphere();
    Layer m_picture;
    Layer m_detail;
    int m_drawnTiles = 0;
    int m_drawnDetailTiles = 0;
    wxImage m_source; // shares the pixels of the picture tiles still to fill
    wxPoint m_sourceOrigin; // the area's top-left pixel
    std::vector<unsigned char> m_texelBuffer; // RGBA of one upload
    std::vector<int> m_rowsNeeded; // per detail tile row
    int m_detailRows = 0;
};
}
