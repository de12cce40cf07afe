// The property panel base, seen through a small concrete panel the way the program's
// panels use it: a header row with a name field, connected fields and real typing.
#include "tests/support/TestSupport.h"
#include "ui/controls/SimpleControls.h"
#include "ui/panels/PanelArt.h"
#include "ui/panels/PropertyPnlBase.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <vector>

namespace
{
// Fixed, distinct ids let the tests match each recorded key or focus event to the field that
// raised it.
constexpr int NAME_ID = 6100;
constexpr int OTHER_ID = 6101;
constexpr int LOOSE_ID = 6102;

// A minimal concrete panel: it builds a header row, a separator, one connected field and one
// unconnected field, and records the id of each key and focus-loss event that reaches its
// overrides before passing the event to the base.
class SamplePropertyPnl : public vctPropertyPnlBase
{
public:
    // The constructor calls only Init and Create, yet the creation test finds the header filled
    // in, so the controls are built during Create.
    explicit SamplePropertyPnl(wxWindow* parent)
    {
        Init();
        Create(parent);
    }

    void CreateControls() override
    {
        m_header = CreateHeaderRow(PROPERTY_KIND_PATH, "Component:", NAME_ID);
        m_separator = CreateSeparatorLine();
        m_other = new wxTextCtrl(this, OTHER_ID);
        m_loose = new wxTextCtrl(this, LOOSE_ID);
        // Only the name field and m_other are connected; m_loose stays unconnected as the control
        // case whose keys must never reach OnChar.
        ConnectField(m_header.nameField);
        ConnectField(m_other);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_header.sizer, 0, wxEXPAND | wxALL, 5);
        sizer->Add(m_separator, 0, wxEXPAND | wxALL, 5);
        sizer->Add(m_other, 0, wxEXPAND | wxALL, 5);
        sizer->Add(m_loose, 0, wxEXPAND | wxALL, 5);
        SetSizer(sizer);
    }

    // The id is recorded before the base runs, so a key that the base then drops still shows up in
    // charIds.
    void OnChar(wxKeyEvent& event) override
    {
        charIds.push_back(event.GetId());
        vctPropertyPnlBase::OnChar(event);
    }

    // Records which connected field lost the focus, in order, then leaves the rest of the handling
    // to the base.
    void OnKillFocus(wxFocusEvent& event) override
    {
        focusLostIds.push_back(event.GetId());
        vctPropertyPnlBase::OnKillFocus(event);
    }

    HeaderRow m_header{};
    wxCustomColorLine* m_separator = nullptr;
    wxTextCtrl* m_other = nullptr;
    wxTextCtrl* m_loose = nullptr;
    // One entry per key event, in arrival order; the tests check both its size and its entries.
    std::vector<int> charIds;
    std::vector<int> focusLostIds;
};

class PropertyPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "panel host", wxPoint(50, 50), wxSize(400, 300));
        m_panel = new SamplePropertyPnl(m_frame);
        m_frame->Show();
        // Real mouse and key input needs the panel laid out and on screen, hence the wait and the
        // pumping before any test starts.
        ASSERT_TRUE(vcttest::WaitFor([this] { return m_panel->IsShownOnScreen(); }));
        vcttest::PumpEvents(200);
    }

    // Deleting the frame also destroys the panel, its child, so each test starts with fresh
    // windows.
    void TearDown() override { delete m_frame; }

    // A real click into the field, then real keys.
    void Type(wxTextCtrl* field, const char* text)
    {
        wxUIActionSimulator input;
        // The simulator works in screen coordinates: the point is 10 pixels in from the field's
        // left edge and halfway down.
        input.MouseMove(field->GetScreenRect().GetPosition() + wxPoint(10, field->GetSize().y / 2));
        input.MouseClick();
        // Typing before the field has the focus would send the keys elsewhere, so the test stops
        // here if the click did not land.
        ASSERT_TRUE(vcttest::WaitFor([field] { return wxWindow::FindFocus() == field; }, 3000))
            << "the click did not give the field the focus";
        input.Text(text);
        vcttest::PumpEvents(300);
    }

    wxFrame* m_frame = nullptr;
    SamplePropertyPnl* m_panel = nullptr;
};
}

TEST_F(PropertyPanelTest, ForbiddenCharactersTypedIntoANameFieldInsertNothing)
{
    // Each of the nine forbidden characters between the letters is dropped, leaving only the ten
    // letters.
    Type(m_panel->m_header.nameField, "a*b?c:d<e>f|g/h\"i\\j");
    EXPECT_EQ(m_panel->m_header.nameField->GetValue(), "abcdefghij");

    // The same keys reach an ordinary field unchanged.
    Type(m_panel->m_loose, "a*b?c:d");
    EXPECT_EQ(m_panel->m_loose->GetValue(), "a*b?c:d");
}

TEST_F(PropertyPanelTest, KeysInConnectedFieldsReachOnCharWithTheFieldsIdAndOthersNever)
{
    Type(m_panel->m_other, "xy");
    EXPECT_EQ(m_panel->m_other->GetValue(), "xy") << "the base lets the keys through";
    ASSERT_EQ(m_panel->charIds.size(), 2u);
    EXPECT_EQ(m_panel->charIds[0], OTHER_ID);
    EXPECT_EQ(m_panel->charIds[1], OTHER_ID);
    // Clicking m_other took the focus from some earlier window; clearing leaves only the focus
    // losses that the later clicks cause.
    m_panel->focusLostIds.clear(); // whatever had the focus first

    Type(m_panel->m_header.nameField, "n");
    ASSERT_EQ(m_panel->charIds.size(), 3u);
    EXPECT_EQ(m_panel->charIds[2], NAME_ID);

    // Clicking m_loose takes the focus from the name field, which adds NAME_ID after the OTHER_ID
    // left by the click into the name field.
    Type(m_panel->m_loose, "zz");
    EXPECT_EQ(m_panel->charIds.size(), 3u) << "the loose field is not connected";
    EXPECT_EQ(m_panel->m_loose->GetValue(), "zz");

    // Leaving the two connected fields reached OnKillFocus with their ids, in order.
    EXPECT_EQ(m_panel->focusLostIds, (std::vector<int>{OTHER_ID, NAME_ID}));
}

TEST_F(PropertyPanelTest, CreationGivesThePanelItsNameHeaderAndGreyLine)
{
    EXPECT_EQ(m_panel->GetName(), "panel");
    EXPECT_TRUE(m_panel->ShowToolTips());
    EXPECT_EQ(m_panel->m_header.caption->GetLabel(), "Component:");
    EXPECT_EQ(m_panel->m_header.nameField->GetId(), NAME_ID);
    const wxBitmap picture = m_panel->m_header.picture->GetBitmap();
    ASSERT_TRUE(picture.IsOk());
    EXPECT_EQ(picture.GetSize(), wxSize(PanelArt::HEADER_PICTURE_SIZE, PanelArt::HEADER_PICTURE_SIZE));
    // Picture left of the caption, the caption above the name field.
    EXPECT_LT(m_panel->m_header.picture->GetPosition().x, m_panel->m_header.caption->GetPosition().x);
    EXPECT_LT(m_panel->m_header.caption->GetPosition().y, m_panel->m_header.nameField->GetPosition().y);
    // The separator is expected in mid grey, 192 in each channel.
    EXPECT_EQ(m_panel->m_separator->GetLineColour(), wxColour(192, 192, 192));
}
