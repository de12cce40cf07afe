// Scaling a picture while it streams: the source is read a row at a time and the scaled
// rows are handed on in order, so a picture of any size is scaled holding only the few
// rows one output row depends on.
#pragma once

#include <wx/gdicmn.h>

#include <functional>

// Reads `from`-sized RGB rows with `readRow` (width x 3 bytes, top to bottom) and hands
// each row of the `to`-sized result to `writeRow`. A tent filter as wide as the scale
// (linear when enlarging, an area average when reducing). False as soon as either
// callback returns false.
bool ScaleRows(const wxSize& from, const wxSize& to, const std::function<bool(unsigned char*)>& readRow,
               const std::function<bool(const unsigned char*)>& writeRow);
