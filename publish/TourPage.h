// The published tour's page: the player's boot script turns its block into the player.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

// The page for a player of `size`, or one filling the window (`fill`: the size written as
// "100%"), whose loading window shows `loadingWindowName` (a file beside the page; empty
// for the player's own).
wxString TourPage(const wxSize& size, bool fill, const wxString& loadingWindowName);

// Whether the player can show `file` in its loading window: it shows pictures only (what
// its loading screen accepts), never a movie such as a .swf.
bool IsLoadingWindowPicture(const wxString& file);
// The file dialog's filter for a loading-window file: the pictures the player shows.
wxString LoadingWindowWildcard();

// "`name`_embed.html": the file of the embed snippet of the page `name`.html.
wxString EmbedSnippetFileName(const wxString& name);
// An iframe of the page `name`.html for pasting into other pages, allowing full screen, the
// motion sensors and VR; `size` its largest size.
wxString EmbedSnippet(const wxString& name, const wxSize& size);
