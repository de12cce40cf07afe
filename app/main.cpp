#include "app/Vistacraft.h"

int main(int argc, char** argv)
{
    wxApp::SetInstance(new Vistacraft);
    return wxEntry(argc, argv);
}
