/*
 * Defines the three event types that path list pages send their panel.
 */
#include "ui/panels/PathPageEvent.h"

wxDEFINE_EVENT(vctEVT_REMOVE_PAGE, vctPathPageEvent);
wxDEFINE_EVENT(vctEVT_LIST_ITEM, vctPathPageEvent);
wxDEFINE_EVENT(vctEVT_CHANGE_ANCHOR, vctPathPageEvent);
