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
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (version && version[0] >= '2' && version[0] <= '9')
        return true;
    return extensions && std::strstr(extensions, "GL_ARB_texture_non_power_of_two");
}
}

void PanoRenderer::InitGL()
{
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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    m_initialized = true;
}

void PanoRenderer::BuildTextures(const wxImage& image, const wxRect& area, const AngleRange& extent)
{
    InitGL();
    Clear();
    if (!image.IsOk() || area.IsEmpty() || !wxRect(image.GetSize()).Contains(area))
        return;
    m_extent = extent;
    m_grid = MakeTileGrid(area.GetWidth(), area.GetHeight(), m_tileSize, extent, m_exactTextures);
    const int count = m_grid.TileCount();
    m_textures.resize(static_cast<size_t>(count));
    glGenTextures(count, m_textures.data());
    m_meshes.reserve(static_cast<size_t>(count));
    for (int row = 0; row < m_grid.rows; ++row)
        for (int column = 0; column < m_grid.columns; ++column)
            m_meshes.push_back(MakeTileMesh(m_grid, row, column));
    m_uploaded.assign(static_cast<size_t>(count), 0);
    m_pendingTiles = count;
    m_source = image;
    m_sourceOrigin = area.GetTopLeft();
}

void PanoRenderer::UploadTile(int tile)
{
    if (m_uploaded[static_cast<size_t>(tile)])
        return;
    // The tile is assembled in one reused RGBA buffer (a tile, not a copy of the image)
    // and handed over in one call: four bytes a texel is the driver's own layout, so the
    // upload needs no conversion on its side.
    m_tileBuffer.resize(static_cast<size_t>(m_grid.textureWidth) * m_grid.textureHeight * 4);
    const size_t imageStride = static_cast<size_t>(m_source.GetWidth()) * 3;
    const unsigned char* pixels = m_source.GetData() + m_sourceOrigin.y * imageStride + m_sourceOrigin.x * 3;
    for (const TexelCopy& copy : TileCopies(m_grid, tile / m_grid.columns, tile % m_grid.columns))
        for (int y = 0; y < copy.height; ++y)
        {
            const unsigned char* source = pixels + (copy.srcY + y) * imageStride + copy.srcX * 3;
            unsigned char* target =
                m_tileBuffer.data() + (static_cast<size_t>(copy.destY + y) * m_grid.textureWidth + copy.destX) * 4;
            for (int x = 0; x < copy.width; ++x, source += 3, target += 4)
            {
                target[0] = source[0];
                target[1] = source[1];
                target[2] = source[2];
                target[3] = 255;
            }
        }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, m_textures[static_cast<size_t>(tile)]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_grid.textureWidth, m_grid.textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 m_tileBuffer.data());
    m_uploaded[static_cast<size_t>(tile)] = 1;
    if (--m_pendingTiles == 0)
    {
        // Everything is on the GL side: the image and the buffer are not needed any more.
        m_source = wxImage();
        m_tileBuffer = std::vector<unsigned char>();
    }
}

bool PanoRenderer::UploadNextTile()
{
    for (size_t tile = 0; tile < m_uploaded.size() && m_pendingTiles > 0; ++tile)
        if (!m_uploaded[tile])
        {
            UploadTile(static_cast<int>(tile));
            break;
        }
    return m_pendingTiles > 0;
}

void PanoRenderer::Clear()
{
    if (!m_textures.empty())
        glDeleteTextures(static_cast<GLsizei>(m_textures.size()), m_textures.data());
    m_textures.clear();
    m_meshes.clear();
    m_visible.clear();
    m_uploaded.clear();
    m_pendingTiles = 0;
    m_source = wxImage();
    m_tileBuffer = std::vector<unsigned char>();
    m_grid = TileGrid();
    m_drawnTiles = 0;
}

void PanoRenderer::Draw(const PanoCamera& camera)
{
    InitGL();
    glViewport(0, 0, camera.width, camera.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(camera.fov, camera.aspect, 0.01, 10.0);
    glMatrixMode(GL_MODELVIEW);
    const std::array<float, 16> modelView = camera.ModelView();
    glLoadMatrixf(modelView.data());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_drawnTiles = 0;
    if (!IsLoaded())
        return;

    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    // The sphere is seen from inside.
    glCullFace(GL_BACK);
    m_visible = VisibleTiles(m_grid, m_extent, camera.ComputeVisibleRange());
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    constexpr GLsizei STRIDE = 5 * sizeof(float);
    for (size_t tile = 0; tile < m_textures.size(); ++tile)
    {
        if (!m_visible[tile])
            continue;
        UploadTile(static_cast<int>(tile));
        const TileMesh& mesh = m_meshes[tile];
        glBindTexture(GL_TEXTURE_2D, m_textures[tile]);
        glTexCoordPointer(2, GL_FLOAT, STRIDE, mesh.vertices.data());
        glVertexPointer(3, GL_FLOAT, STRIDE, mesh.vertices.data() + 2);
        for (int strip = 0; strip < mesh.stripCount; ++strip)
            glDrawArrays(GL_TRIANGLE_STRIP, strip * mesh.verticesPerStrip, mesh.verticesPerStrip);
        ++m_drawnTiles;
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_TEXTURE_2D);
}
}
