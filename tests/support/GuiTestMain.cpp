// Main of the window tests: the toolkit starts with its window system on the display that
// tests/with-display provides.
#include "tests/support/TestSupport.h"
#include "ui/controls/WindowReports.h"

#include <wx/app.h>

int main(int argc, char** argv)
{
    InstallWindowReports();
    return vcttest::RunTestMain(argc, argv, new wxApp);
}
