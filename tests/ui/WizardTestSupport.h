// Driving the new-project wizard and its file dialogs from tests.
#pragma once

#include "base/AppPaths.h"
#include "tests/support/TestSupport.h"
#include "tools/sampledata/SampleImages.h"
#include "ui/dialogs/WizardDialog.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/testing.h>

#include <functional>

namespace wizardtest
{
// How a file dialog was set up when it was shown.
struct FileDialogSeen
{
    bool shown = false;
    wxString title;
    wxString directory;
    wxString wildcard;
    long style = 0;
};

// Answers a file dialog with `path`. The toolkit's file chooser takes a path only once
// the events that load its folder have run, so this waits for them.
class ExpectFileChoice : public wxExpectModal<wxFileDialog>
{
public:
    explicit ExpectFileChoice(const wxString& path, int answer = wxID_OK, FileDialogSeen* seen = nullptr)
        : wxExpectModal<wxFileDialog>(path, answer), m_seen(seen)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        if (m_seen)
        {
            m_seen->shown = true;
            m_seen->title = dialog->GetMessage(); // the dialog's title
            m_seen->directory = dialog->GetDirectory();
            m_seen->wildcard = dialog->GetWildcard();
            m_seen->style = dialog->GetWindowStyle();
        }
        if (m_id != wxID_OK)
            return m_id;
        dialog->SetPath(m_path);
        const bool taken = vcttest::WaitFor(
            [&] {
                if (!dialog->HasFlag(wxFD_MULTIPLE))
                    return dialog->GetPath() == m_path;
                wxArrayString paths;
                dialog->GetPaths(paths);
                return paths.size() == 1 && paths[0] == m_path;
            },
            5000);
        EXPECT_TRUE(taken) << "the file chooser did not take " << m_path;
        return m_id;
    }

private:
    FileDialogSeen* m_seen;
};

// Runs `drive` on the wizard instead of showing it; its result ends the wizard.
class ExpectWizard : public wxExpectModalBase<vctWizardDialog, ExpectWizard>
{
public:
    explicit ExpectWizard(std::function<int(vctWizardDialog&)> drive) : m_drive(std::move(drive)) {}

protected:
    int OnInvoked(vctWizardDialog* dialog) const override { return m_drive(*dialog); }

private:
    std::function<int(vctWizardDialog&)> m_drive;
};

// A click on the button `id` of `window`, or on its only button when `id` is wxID_ANY.
inline void PressButton(wxWindow* window, int id = wxID_ANY)
{
    wxButton* button = nullptr;
    if (id != wxID_ANY)
        button = dynamic_cast<wxButton*>(window->FindWindow(id));
    else
        for (wxWindow* child : window->GetChildren())
            if (auto* candidate = dynamic_cast<wxButton*>(child))
                button = candidate;
    ASSERT_NE(button, nullptr) << "no button " << id;
    ASSERT_TRUE(button->IsEnabled()) << "button " << id << " is disabled";
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// The skins shipped with the program, from the source tree.
inline wxString ShippedSkins()
{
    return AppPaths::Join(AppPaths::Join(vcttest::SourceFolder(), "resources"), "Skin") + "/";
}

// Panoramas "scene1.jpg".. in `folder`, spherical, one colour variant each.
inline wxArrayString WritePanoramas(const wxString& folder, int count)
{
    wxArrayString paths;
    for (int i = 0; i < count; ++i)
    {
        paths.Add(AppPaths::Join(folder, wxString::Format("scene%d.jpg", i + 1)));
        EXPECT_TRUE(vctsample::SaveSampleImage(vctsample::MakePanorama(400, 200, i + 1), paths.Last(), nullptr));
    }
    return paths;
}

inline wxString WriteFloorPlan(const wxString& folder)
{
    const wxString path = AppPaths::Join(folder, "plan.png");
    EXPECT_TRUE(vctsample::SaveSampleImage(vctsample::MakeFloorPlan(300, 200), path, nullptr));
    return path;
}
}
