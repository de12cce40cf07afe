// The main frame as the hub: the panels in their slots, what the frame does with each
// change message and with the stage canvas's edit events (the handlers are members of
// the frame, defined in FrameReactions.cpp).
#pragma once

// Heights of the side panels in their fold panels.
constexpr int SKIN_PANEL_HEIGHT = 240;
constexpr int MAP_PANEL_HEIGHT = 220;
constexpr int PATH_LIST_PANEL_HEIGHT = 420;
