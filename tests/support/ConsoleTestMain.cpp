// Main of the tests that need no display: the toolkit starts as a console program, as the
// command-line publisher does, so the window system is never contacted.
#include "tests/support/TestSupport.h"

#include <wx/app.h>

int main(int argc, char** argv)
{
    return vcttest::RunTestMain(argc, argv, new wxAppConsole);
}
