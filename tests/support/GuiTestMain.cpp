#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>

namespace
{
class TestApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    vcttest::IsolateEnvironment();
    return vcttest::RunGuiTests(argc, argv, new TestApp, true);
}
