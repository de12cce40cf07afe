// vct_sampleproject OUTDIR: writes a ready-to-open sample tour project, Sample.vct, with its
// project folder, made through the same model code as the new-project wizard.
#include "base/AppPaths.h"
#include "base/UserMessage.h"
#include "document/VistacraftDocManager.h"
#include "model/Hotspot.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "model/ProjectFile.h"
#include "model/Skin.h"
#include "tools/sampledata/SampleImages.h"

#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
// Always gives exit status 1; the usage errors in main return 2 directly.
int Fail(const wxString& message)
{
    std::fprintf(stderr, "vct_sampleproject: %s\n", static_cast<const char*>(message.utf8_str()));
    return 1;
}

// Builds one path from the sample files sphere_N.jpg for the listed variants, naming each image
// prefix plus N. For example, prefix "hall" and variant 2 give hall2.jpg from sphere_2.jpg. A null
// result is treated as failure by main.
vctPath* MakePath(vctMap& map, const wxString& samples, std::initializer_list<int> variants, const wxString& prefix)
{
    wxArrayString sources, names;
    for (int variant : variants)
    {
        sources.Add(AppPaths::Join(samples, wxString::Format("sphere_%d.jpg", variant)));
        names.Add(wxString::Format("%s%d.jpg", prefix, variant));
    }
    return map.CreatePathFromImages(sources, names, nullptr);
}

// Uses the caption as both the hotspot's text and its hint. The link points at a scene named by
// the destination path's index and the point's PointID.
void LinkToScene(vctHotspot& hotspot, const vctPath& path, const vctPoint& point, const wxString& caption)
{
    hotspot.SetTextValue(caption);
    hotspot.SetHintValue(caption);
    LinkDetail& link = hotspot.GetLinkDetail();
    link.LinkToType = LINK_TO_SCENE;
    link.DestPathIndex = path.GetIndex();
    link.DestSceneID = point.PointID;
}
}

int main(int argc, char** argv)
{
    const char* const usage = "usage: vct_sampleproject OUTDIR\n"
                              "Writes the sample tour project Sample.vct with its project folder into OUTDIR.\n";
    // Help and usage errors are handled before the toolkit is started.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    {
        std::fputs(usage, stdout);
        return 0;
    }
    // An option is never taken for a folder name.
    if (argc != 2 || argv[1][0] == '-')
    {
        std::fprintf(stderr, "vct_sampleproject: %s", usage);
        return 2;
    }
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk())
        return Fail("cannot start the toolkit");
    wxInitAllImageHandlers();
    wxInitializeStockLists();
    // Any message the model code would show to a user is printed on stderr instead, and each one
    // is answered as if OK had been pressed.
    SetUserMessageHandler([](const wxString& text, const wxString&, long) {
        std::fprintf(stderr, "vct_sampleproject: %s\n", static_cast<const char*>(text.utf8_str()));
        return wxOK;
    });

    // DirName treats the argument as a folder even without a trailing separator, and MakeAbsolute
    // resolves a relative OUTDIR against the current working folder.
    wxFileName out = wxFileName::DirName(wxString::FromUTF8(argv[1]));
    out.MakeAbsolute();
    const wxString folder = out.GetPath();
    const wxString samples = AppPaths::Join(folder, "images");
    wxString error;
    // The sample pictures are written to OUTDIR/images first; the map and the paths below are
    // built from those files.
    if (!vctsample::WriteSampleSet(samples, &error))
        return Fail(error);

    const wxString projectFile = AppPaths::Join(folder, "Sample.vct");
    const wxString projectFolder = ProjectFolderOf(projectFile);
    if (!CreateProjectFolder(projectFolder))
        return Fail("cannot create " + projectFolder);
    // The map is made from a copy of the floor plan placed in the project folder's Map subfolder,
    // not from the images folder.
    const wxString mapImage = AppPaths::Join(AppPaths::Join(projectFolder, "Map"), "floorplan.png");
    if (!wxCopyFile(AppPaths::Join(samples, "floorplan.png"), mapImage))
        return Fail("cannot copy the floor plan");

    vctMap map(mapImage, projectFile);
    vctPath* hall = MakePath(map, samples, {1, 2, 3}, "hall");
    vctPath* garden = MakePath(map, samples, {4, 5, 6}, "garden");
    if (!hall || !garden)
        return Fail("cannot make the sample paths");

    // The two hotspots link the last hall point and the first garden point in both directions.
    // They sit at 45% and 55% of the project scene width, both at 45% of its height.
    vctPoint& hallEnd = *hall->GetPoints().back();
    vctPoint& gardenStart = *garden->GetPoints().front();
    LinkToScene(*hallEnd.AddHotspotAt(map.ProjectSceneWidth * 0.45, map.ProjectSceneHeight * 0.45), *garden,
                gardenStart, "Into the garden");
    LinkToScene(*gardenStart.AddHotspotAt(map.ProjectSceneWidth * 0.55, map.ProjectSceneHeight * 0.45), *hall,
                hallEnd, "Back to the hall");
    map.GetPublishSettings().PublishName = "SampleTour";

    // The skin is loaded from the Skin folder next to the program, and its first entry is selected
    // before the project file is written.
    vctSkin skin(AppPaths::Join(AppPaths::GetProgramFolder(), "Skin"));
    skin.SelectSkin(0);
    if (!WriteProjectFile(projectFile, skin, map, &error))
        return Fail(error);
    std::printf("wrote %s\n", static_cast<const char*>(projectFile.utf8_str()));
    return 0;
}
