/*
 * Sets up the document manager so that at most one document is open at a time, and registers the
 * single template that ties *.vct files to the project document and its view.
 */
#include "doc/VistacraftDocManager.h"

#include "doc/VistacraftDoc.h"

VistacraftDocManager::VistacraftDocManager() : wxDocManager(0, true)
{
    SetMaxDocsOpen(1);
}

void VistacraftDocManager::RegisterProjectTemplate()
{
    new wxDocTemplate(this, "Vistacraft", "*.vct", wxString(), "vct", "Vistacraft", "VistaCraft View",
                      CLASSINFO(VistacraftDoc), CLASSINFO(VistacraftView), wxTEMPLATE_VISIBLE);
}
