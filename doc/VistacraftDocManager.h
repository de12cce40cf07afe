// The program's document manager: one open project at a time.
#pragma once

#include <wx/docview.h>

class VistacraftDocManager : public wxDocManager
{
public:
    VistacraftDocManager();

    // Registers the one project template ("Vistacraft", "*.vct").
    void RegisterProjectTemplate();
};
