// The main window as start-up builds it, for tests that drive it: a document manager with
// the wizard, the frame shown at 800 x 600, and the project commands sent through its menu.
#pragma once

#include "base/Config.h"
#include "document/VistacraftDocManager.h"
#include "model/Map.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tests/ui/WizardTestSupport.h"
#include "ui/frame/VistacraftFrm.h"

#include <memory>

namespace frametest
{
using namespace wizardtest;

class FrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GetConfig().StageDir = m_work.File("Workspace");
        GetConfig().SkinDir = ShippedSkins();
        GetConfig().MapFileDir = m_sources.Path();
        GetConfig().SceneDir = m_sources.Path();
        m_manager = std::make_unique<VistacraftDocManager>();
        m_manager->RegisterProjectTemplate();
        m_manager->SetNewProjectSource(std::make_unique<vctWizardProjectSource>());
        m_frame = new VistacraftFrm(m_manager.get(), nullptr, wxID_ANY, "Vistacraft");
        SetMainFrame(m_frame);
        m_frame->SetMinSize(wxSize(800, 600));
        m_frame->SetSize(m_frame->GetMinSize());
        m_frame->Centre();
        m_frame->Show();
        ASSERT_TRUE(vcttest::WaitFor([this] { return m_frame->IsShownOnScreen(); }));
        vcttest::PumpEvents(100);
    }

    void TearDown() override
    {
        for (wxDocument* document : m_manager->GetDocumentsVector())
            document->Modify(false);
        m_manager.reset();
        SetMainFrame(nullptr);
        delete m_frame;
        ReleaseConfig();
    }

    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(m_frame);
        m_frame->GetEventHandler()->ProcessEvent(command);
    }

    wxDocument* Current() const { return m_manager->GetCurrentDocument(); }

    // `name`.vct in the work folder with its project folder: the blank sheet, no paths.
    // Empty when it could not be written.
    wxString WriteProject(const wxString& name)
    {
        const wxString file = m_work.File(name + ".vct");
        vctSkin skin(ShippedSkins());
        vctMap map(wxString(), file);
        return CreateProjectFolder(ProjectFolderOf(file)) && WriteProjectFile(file, skin, map) ? file : wxString();
    }

    // The wizard answered through the File menu: skin "Gallery", the floor plan (or the
    // blank sheet) and three panoramas.
    void CreateProjectThroughTheMenu(bool withFloorPlan = true)
    {
        const wxString plan = WriteFloorPlan(m_sources.Path());
        m_panoramas = WritePanoramas(m_sources.Path(), 3);
        const ExpectWizard wizard([&](vctWizardDialog& wizard) {
            m_proposed = wizard.GetProjectFile();
            wizard.GetSkinPage()->SelectSkin(1);
            PressButton(&wizard, WizardId::Next);
            if (withFloorPlan)
                PressButton(wizard.GetMapPage());
            PressButton(&wizard, WizardId::Next);
            wizard.GetPanoramaPage()->SetPanoramaFiles(m_panoramas);
            PressButton(&wizard, WizardId::Next);
            m_summaryFile = wizard.GetFinishPage()->GetSummary(vctWizardPanelFinish::SUMMARY_PROJECT_FILE);
            return wxID_OK;
        });
        if (withFloorPlan)
        {
            wxTEST_DIALOG(Command(wxID_NEW), wizard, ExpectFileChoice(plan));
        }
        else
        {
            wxTEST_DIALOG(Command(wxID_NEW), wizard);
        }
    }

    vcttest::TempDir m_work;
    vcttest::TempDir m_sources;
    std::unique_ptr<VistacraftDocManager> m_manager;
    VistacraftFrm* m_frame = nullptr;
    wxArrayString m_panoramas;
    wxString m_proposed;
    wxString m_summaryFile;
};

}
