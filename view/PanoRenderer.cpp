/*
 * Keeps two tiled texture layers on the GL side and draws the parts a camera sees. BuildTextures
 * lays out the picture layer and holds the image. UploadTile converts one tile's pixels to RGBA
 * through a single reused buffer, either when Draw first finds the tile visible or through
 * UploadNextTile between frames. BeginDetail and AddDetailRows write the detail layer band by band
 * and mark a whole tile row ready once every source row it needs has arrived. When the last detail
 * tile is ready, the picture layer is deleted. Draw sets up the projection and model view, then
 * draws the picture layer and the ready detail tiles over it.
 */
#include "view/PanoRenderer.h"

#include "base/RuntimeLog.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

namespace PanoGLView
{
namespace
{
// Textures of any size need GL 2.0 or the extension that brought them.
bool HasNonPowerOfTwoTextures()
{
    // Both strings are null when no context is current, and the function then returns false.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // GL_VERSION begins with the major version digit, and 2 through 9 have textures of any size in
    // core.
    if (version && version[0] >= '2' && version[0] <= '9')
        return true;
    return extensions && std::strstr(extensions, "GL_ARB_texture_non_power_of_two");
}

// Copies `copy` from RGB rows (`pixels` at the copy's source origin, `stride` bytes a row)
// into `buffer` as RGBA, four bytes a texel being the driver's own layout, so the upload
// needs no conversion on its side.
void ToRgba(const unsigned char* pixels, size_t stride, const TexelCopy& copy, std::vector<unsigned char>& buffer)
{
    // resize keeps the capacity, so uploads of the same size reuse the allocation.
    buffer.resize(static_cast<size_t>(copy.width) * copy.height * 4);
    unsigned char* target = buffer.data();
    for (int y = 0; y < copy.height; ++y)
    {
        // Source rows are `stride` bytes apart, while target rows are packed at width*4.
        const unsigned char* source = pixels + y * stride;
        for (int x = 0; x < copy.width; ++x, source += 3, target += 4)
        {
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
            // Alpha is always opaque.
            target[3] = 255;
        }
    }
}
}

void PanoRenderer::InitGL()
{
    // A second call changes nothing, so every entry point can call this first.
    if (m_initialized)
        return;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A limit this small is worth knowing when a panorama looks coarse.
    if (maxSize <= 256)
        VctLogErrorCode(maxSize, 1);
    m_tileSize = ChooseTileSize(maxSize);
    m_exactTextures = HasNonPowerOfTwoTextures();
    glClearColor(0, 0, 0, 0);
    glShadeModel(GL_FLAT);
    // The upload rows carry no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    m_initialized = true;
}

void PanoRenderer::MakeLayer(Layer& layer, int width, int height)
{
    layer.grid = MakeTileGrid(width, height, m_tileSize, m_extent, m_exactTextures);
    const auto count = static_cast<size_t>(layer.grid.TileCount());
    // A texture name of 0 means the tile has no texture yet, and AllocateTexture creates it on
    // demand.
    layer.textures.assign(count, 0);
    layer.meshes.clear();
    layer.meshes.reserve(count);
    // Meshes are pushed row-major, so tile index = row*columns + column, the order UploadTile and
    // AddDetailRows index by.
    for (int row = 0; row < layer.grid.rows; ++row)
        for (int column = 0; column < layer.grid.columns; ++column)
            layer.meshes.push_back(MakeTileMesh(layer.grid, row, column));
    layer.ready.assign(count, 0);
    layer.visible.assign(count, 0);
    // Every tile starts out pending, and pending falls by one as each becomes ready.
    layer.pending = layer.grid.TileCount();
}

void PanoRenderer::DeleteLayer(Layer& layer)
{
    // Only names that were actually generated are deleted.
    for (unsigned int texture : layer.textures)
        if (texture)
            glDeleteTextures(1, &texture);
    // The reset leaves an empty grid, so TileCount is 0 and, for the detail layer, HasDetail is
    // false.
    layer = Layer();
}

unsigned int PanoRenderer::AllocateTexture(Layer& layer, int tile)
{
    // The reference lets glGenTextures write the new name straight into the layer's slot.
    unsigned int& texture = layer.textures[static_cast<size_t>(tile)];
    if (texture)
        return texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Storage for the whole texture is reserved with no data, and glTexSubImage2D calls fill it
    // later.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, layer.grid.textureWidth, layer.grid.textureHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    return texture;
}

void PanoRenderer::BuildTextures(const wxImage& image, const wxRect& area, const AngleRange& extent)
{
    InitGL();
    // Clearing first means a refused image leaves nothing loaded, so frames are black.
    Clear();
    if (!image.IsOk() || area.IsEmpty() || !wxRect(image.GetSize()).Contains(area))
        return;
    // The extent changes only for an accepted image.
    m_extent = extent;
    MakeLayer(m_picture, area.GetWidth(), area.GetHeight());
    m_source = image;
    m_sourceOrigin = area.GetTopLeft();
}

void PanoRenderer::UploadTile(int tile)
{
    // A tile already uploaded is skipped, so Draw can call this on every frame.
    if (m_picture.ready[static_cast<size_t>(tile)])
        return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, AllocateTexture(m_picture, tile));
    // wxImage data is packed RGB, three bytes a pixel.
    const size_t stride = static_cast<size_t>(m_source.GetWidth()) * 3;
    const unsigned char* pixels = m_source.GetData() + m_sourceOrigin.y * stride + m_sourceOrigin.x * 3;
    const TileGrid& grid = m_picture.grid;
    // Example: tile 7 in a grid of 3 columns is row 2, column 1.
    for (const TexelCopy& copy : TileCopies(grid, tile / grid.columns, tile % grid.columns))
    {
        ToRgba(pixels + copy.srcY * stride + copy.srcX * 3, stride, copy, m_texelBuffer);
        glTexSubImage2D(GL_TEXTURE_2D, 0, copy.destX, copy.destY, copy.width, copy.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        m_texelBuffer.data());
    }
    m_picture.ready[static_cast<size_t>(tile)] = 1;
    // The last upload releases the image and the buffer.
    if (--m_picture.pending == 0)
    {
        // Everything is on the GL side: the image and the buffer are not needed any more.
        m_source = wxImage();
        m_texelBuffer = std::vector<unsigned char>();
    }
}

bool PanoRenderer::UploadNextTile()
{
    // Only the first tile not yet ready is filled, one per call. An empty layer returns false at
    // once.
    for (size_t tile = 0; tile < m_picture.ready.size() && m_picture.pending > 0; ++tile)
        if (!m_picture.ready[tile])
        {
            UploadTile(static_cast<int>(tile));
            break;
        }
    return m_picture.pending > 0;
}

void PanoRenderer::BeginDetail(int width, int height, const AngleRange& extent)
{
    InitGL();
    // Any earlier detail layer and its row count are dropped.
    DeleteLayer(m_detail);
    m_detailRows = 0;
    // With a picture layer present the detail keeps that layer's extent, so both layers line up.
    if (m_picture.grid.TileCount() == 0)
        m_extent = extent;
    // A non-positive size leaves no detail layer, and HasDetail is false.
    if (width <= 0 || height <= 0)
        return;
    MakeLayer(m_detail, width, height);
    m_rowsNeeded.resize(static_cast<size_t>(m_detail.grid.rows));
    for (int row = 0; row < m_detail.grid.rows; ++row)
        m_rowsNeeded[static_cast<size_t>(row)] = RowsNeededForTileRow(m_detail.grid, row);
}

void PanoRenderer::AddDetailRows(const unsigned char* rgb, int firstRow, int rowCount)
{
    if (!HasDetail() || rowCount <= 0)
        return;
    const TileGrid& grid = m_detail.grid;
    // Detail rows span the full detail width.
    const size_t stride = static_cast<size_t>(grid.imageWidth) * 3;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const BandCopy& band : BandCopies(grid, firstRow, rowCount))
    {
        glBindTexture(GL_TEXTURE_2D, AllocateTexture(m_detail, band.tile));
        const TexelCopy& copy = band.copy;
        // rgb holds only this band, so rows are offset by firstRow. Example: firstRow 512 and srcY
        // 600 read band row 88.
        ToRgba(rgb + (copy.srcY - firstRow) * stride + copy.srcX * 3, stride, copy, m_texelBuffer);
        glTexSubImage2D(GL_TEXTURE_2D, 0, copy.destX, copy.destY, copy.width, copy.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        m_texelBuffer.data());
    }
    // Bands must arrive in order, because the rows received are taken as the end of this band.
    m_detailRows = firstRow + rowCount;
    for (int row = 0; row < grid.rows; ++row)
        if (m_rowsNeeded[static_cast<size_t>(row)] <= m_detailRows)
            for (int column = 0; column < grid.columns; ++column)
            {
                unsigned char& ready = m_detail.ready[static_cast<size_t>(row * grid.columns + column)];
                // ready stays 1 afterwards, so each tile lowers pending only once.
                m_detail.pending -= ready ? 0 : 1;
                ready = 1;
            }
    if (m_detail.pending == 0)
    {
        // The detail covers everything the picture layer showed.
        DeleteLayer(m_picture);
        m_source = wxImage();
        m_texelBuffer = std::vector<unsigned char>();
    }
}

void PanoRenderer::Clear()
{
    DeleteLayer(m_picture);
    DeleteLayer(m_detail);
    m_source = wxImage();
    m_texelBuffer = std::vector<unsigned char>();
    m_rowsNeeded.clear();
    m_detailRows = 0;
    // The counters reset so the accessors report no tiles until the next frame.
    m_drawnTiles = 0;
    m_drawnDetailTiles = 0;
}

template <typename Drawable>
int PanoRenderer::DrawLayer(Layer& layer, const AngleRange& visible, Drawable drawable)
{
    if (layer.grid.TileCount() == 0)
        return 0;
    // The visibility is stored so VisibleTileSet reports the last frame.
    layer.visible = VisibleTiles(layer.grid, m_extent, visible);
    // Each vertex interleaves 5 floats: 2 texture coordinates, then a 3-float position that starts
    // 2 floats in.
    constexpr GLsizei STRIDE = 5 * sizeof(float);
    int drawn = 0;
    for (size_t tile = 0; tile < layer.textures.size(); ++tile)
    {
        if (!layer.visible[tile] || !drawable(static_cast<int>(tile)))
            continue;
        const TileMesh& mesh = layer.meshes[tile];
        glBindTexture(GL_TEXTURE_2D, layer.textures[tile]);
        glTexCoordPointer(2, GL_FLOAT, STRIDE, mesh.vertices.data());
        glVertexPointer(3, GL_FLOAT, STRIDE, mesh.vertices.data() + 2);
        // Each strip is verticesPerStrip consecutive vertices.
        for (int strip = 0; strip < mesh.stripCount; ++strip)
            glDrawArrays(GL_TRIANGLE_STRIP, strip * mesh.verticesPerStrip, mesh.verticesPerStrip);
        ++drawn;
    }
    return drawn;
}

void PanoRenderer::Draw(const PanoCamera& camera)
{
    InitGL();
    glViewport(0, 0, camera.width, camera.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The near and far planes enclose the sphere seen from its centre.
    gluPerspective(camera.fov, camera.aspect, 0.01, 10.0);
    glMatrixMode(GL_MODELVIEW);
    const std::array<float, 16> modelView = camera.ModelView();
    glLoadMatrixf(modelView.data());
    // The clear runs even with nothing loaded, which gives a black frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_drawnTiles = m_drawnDetailTiles = 0;
    if (!IsLoaded())
        return;

    // REPLACE shows each texel's colour unchanged.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    // The sphere is seen from inside.
    glCullFace(GL_BACK);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const AngleRange visible = camera.ComputeVisibleRange();
    // Without depth test the later layer covers the earlier: the detail wins where it is in.
    m_drawnTiles = DrawLayer(m_picture, visible, [this](int tile) {
        // A picture tile is uploaded the first time it is visible.
        UploadTile(tile);
        return true;
    });
    // Detail tiles are drawn only once their whole tile row has arrived.
    m_drawnDetailTiles = DrawLayer(m_detail, visible, [this](int tile) { return m_detail.ready[static_cast<size_t>(tile)] != 0; });
    m_drawnTiles += m_drawnDetailTiles;
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
}
}
