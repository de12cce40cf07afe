// The program's own commands of the main frame (the handlers are members of the frame,
// defined in FrameCommands.cpp).
#pragma once

namespace Component
{
class PathEditCanvasCtrl;
}

// The stage canvas when it is shown and enabled, else nullptr: the View menu's zoom
// commands act on it only then.
Component::PathEditCanvasCtrl* ShownStageCanvas();
