/*
 * Gives both classes runtime type info, so templates can create them.
 */
#include "doc/VistacraftDoc.h"

wxIMPLEMENT_DYNAMIC_CLASS(VistacraftDoc, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(VistacraftView, wxView);
