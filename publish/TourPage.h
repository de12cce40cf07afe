// The published tour's page: the player's boot script turns its block into the player.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

// The page for a player of `size` whose loading window shows `loadingWindowName` (a file
// beside the page; empty for the player's own).
wxString TourPage(const wxSize& size, const wxString& loadingWindowName);
