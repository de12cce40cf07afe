#include "ui/frame/FrameCommands.h"

#include "ui/controls/PathEditCanvasCtrl.h"
#include "ui/frame/VistacraftFrm.h"

Component::PathEditCanvasCtrl* ShownStageCanvas()
{
    Component::PathEditCanvasCtrl* canvas = Component::GetPathEditCanvas();
    return canvas && canvas->IsShown() && canvas->IsEnabled() ? canvas : nullptr;
}

void VistacraftFrm::BindCommands()
{
    for (int id : {FrameId::ZoomIn, FrameId::ZoomOut, FrameId::BestFit})
        Bind(wxEVT_MENU, &VistacraftFrm::OnZoomCommand, this, id);
}

void VistacraftFrm::OnZoomCommand(wxCommandEvent& event)
{
    Component::PathEditCanvasCtrl* canvas = ShownStageCanvas();
    if (!canvas)
        return;
    switch (event.GetId())
    {
    case FrameId::ZoomIn:
        canvas->ZoomIn();
        break;
    case FrameId::ZoomOut:
        canvas->ZoomOut();
        break;
    case FrameId::BestFit:
        canvas->FitToWindow();
        canvas->Refresh();
        break;
    default:
        break;
    }
}
