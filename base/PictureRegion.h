// Reading a part of a picture at full size, or a picture reduced, while holding no more than
// the pixels asked for and a few rows: the editor shows pictures far larger than one whole
// decode may take (a 32768 x 16384 panorama) from a reduced copy plus the full-size parts
// in view.
#pragma once

#include "base/PictureReader.h"

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <functional>

// Told now and then what share of the work is done (0..1); false stops the reading.
using vctReadProgress = std::function<bool(double done)>;

// The largest reduction ReadPictureRegion makes: 1/8, as far as the JPEG decoder scales.
constexpr int MAX_REGION_SHIFT = 3;

// The pixels of `region` (picture pixels, clipped to the picture) reduced by 2^shift
// (0..MAX_REGION_SHIFT): each pixel read covers 2^shift x 2^shift picture pixels, and sizes
// round up. A JPEG is cropped and scaled by its decoder, and the rows above the region are
// skipped without being decoded in full; other pictures are read row by row down to the
// region's bottom and averaged. An empty image when the file is refused (`problem` set as
// ReadPictureFacts or the budget set it), the region misses the picture, the data are
// damaged, or `progress` stopped the reading (`problem` then of kind None).
wxImage ReadPictureRegion(const wxString& path, const wxRect& region, int shift = 0,
                          PictureProblem* problem = nullptr, const vctReadProgress& progress = {},
                          const PictureBudget& budget = PANORAMA_BUDGET);
