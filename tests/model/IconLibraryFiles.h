// A made icon library for the icon tests: two shipped icons ("Default" of GIFs, "Photo" of
// PNGs), an empty user folder and five pictures to add, all in a temporary folder.
#pragma once

#include "base/AppPaths.h"
#include "base/FolderUtils.h"
#include "tests/support/TestSupport.h"
#include "tools/sampledata/SampleImages.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <initializer_list>

namespace icontest
{
// Writes a picture: PNG from the sample generator, GIF copied from the shipped default icon.
inline bool WritePicture(const wxString& path)
{
    if (wxFileName(path).GetExt() != "gif")
        return vctsample::SaveSampleImage(vctsample::MakeColourBars(32, 32), path, nullptr);
    const wxString shipped = AppPaths::Join(
        AppPaths::Join(AppPaths::Join(AppPaths::Join(vcttest::ProgramFolder(), "Libraries"), "Image"), "Hotspot"),
        "Default");
    return wxCopyFile(AppPaths::Join(shipped, "0.gif"), path);
}

inline wxArrayString Names(std::initializer_list<const char*> names)
{
    wxArrayString list;
    for (const char* name : names)
        list.Add(name);
    return list;
}

// The file names in `folder`, sorted.
inline wxArrayString FilesOf(const wxString& folder)
{
    wxArrayString files;
    FolderList(folder, files, wxString(), FolderListMode::Files);
    for (wxString& file : files)
        file = wxFileName(file).GetFullName();
    files.Sort();
    return files;
}

struct IconLibraryFiles
{
    IconLibraryFiles() : shipped(temp.File("shipped")), user(temp.File("user"))
    {
        MakeIcon(AppPaths::Join(shipped, "Default"), {"0.gif", "1.gif", "2.gif"});
        MakeIcon(AppPaths::Join(shipped, "Photo"), {"0.png", "1.png", "2.png"});
        for (int i = 0; i < 5; ++i)
        {
            pictures.Add(temp.File(wxString::Format("picture%d.png", i)));
            EXPECT_TRUE(vctsample::SaveSampleImage(vctsample::MakeColourBars(48, 48), pictures.Last(), nullptr));
        }
    }

    static void MakeIcon(const wxString& folder, std::initializer_list<const char*> files)
    {
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        for (const char* file : files)
            EXPECT_TRUE(WritePicture(AppPaths::Join(folder, file)));
    }

    vcttest::TempDir temp;
    wxString shipped;
    wxString user;
    wxArrayString pictures;
};
}
