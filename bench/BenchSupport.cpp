#include "bench/BenchSupport.h"

#include "base/UserMessage.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdio>

BenchToolkit::BenchToolkit()
{
    wxInitAllImageHandlers();
    // Colour names are looked up in the toolkit's colour database, which a program without
    // a display has to make itself.
    wxInitializeStockLists();
    SetUserMessageHandler([](const wxString& text, const wxString&, long) {
        std::fprintf(stderr, "message: %s\n", static_cast<const char*>(text.utf8_str()));
        return wxOK;
    });
}

BenchToolkit::~BenchToolkit()
{
    SetUserMessageHandler(UserMessageHandler());
    wxDeleteStockLists();
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
