#include "app/Vistacraft.h"
#include "browser/BrowserHost.h"
#include "publish/CommandLinePublish.h"

int main(int argc, char** argv)
{
    // Publishing from the command line runs without the window system.
    if (IsCommandLinePublish(argc, argv))
        return RunCommandLinePublish(argc, argv);
    const int early = CheckCommandLine(argc, argv);
    if (early >= 0)
        return early;
    vctBrowserHost::PrepareProcess();
    wxApp::SetInstance(new Vistacraft);
    return wxEntry(argc, argv);
}
