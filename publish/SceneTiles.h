// A scene's still picture as a set of JPEG tiles at several sizes plus a small preview, so
// that the player loads only what the view needs and no texture exceeds a tile. The set
// is cut while the picture is read from top to bottom: memory holds a band of tile rows
// per level, never the whole picture.
//
// Level 0 is the coarsest, at most two tiles across; each next level doubles the size, the
// last is the picture itself. Level k is the picture scaled to ceil(W / 2^(N-1-k)) x
// ceil(H / 2^(N-1-k)); its tile (row, column) covers the pixels from (column, row) x
// tileSize, the last column and row narrower and lower.
#pragma once

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>

constexpr int SCENE_TILE_SIZE = 512;
constexpr int SCENE_TILE_QUALITY = 85;
// The preview: the whole scene at most this wide and, as a JPEG, at most this large.
constexpr int SCENE_PREVIEW_WIDTH = 1024;
constexpr std::size_t SCENE_PREVIEW_MAX_BYTES = 64 * 1024;
extern const char* const SCENE_PREVIEW_FILE; // "preview.jpg"
// The folder inside a path's folder of the output that holds its scenes' sets.
extern const char* const SCENE_TILES_FOLDER; // "tiles"

struct vctTileLayout
{
    int width = 0;
    int height = 0;
    int tileSize = SCENE_TILE_SIZE;

    int LevelCount() const;
    wxSize LevelSize(int level) const;
    int Rows(int level) const;
    int Columns(int level) const;
    int TileCount() const;
    // "<level>/<row>_<column>.jpg"
    static wxString TileName(int level, int row, int column);
};

// Cuts `picture` into its tile set and preview inside `folder` (made when missing; every
// file written as a new file). `progress` gets the share done (0..1); false from it stops
// the work. False when the work stopped, with `failure` set unless it was stopped.
bool WriteSceneTiles(const wxString& picture, const wxString& folder, int tileSize,
                     const std::function<bool(double)>& progress, wxString& failure);

// Every file of the set of `layout` relative to its folder ("/" between parts): the
// preview, then the tiles level by level.
wxArrayString SceneTileFiles(const vctTileLayout& layout);
