#include "tests/publish/PublishTestSupport.h"

#include "base/AppPaths.h"
#include "model/Map.h"
#include "model/Path.h"
#include "model/Point.h"
#include "publish/PublishJob.h"
#include "publish/SceneTileCache.h"
#include "publish/Scrambler.h"
#include "tools/sampledata/SampleImages.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <stdexcept>

namespace pubtest
{
namespace
{
void SaveOrThrow(const wxImage& image, const wxString& path)
{
    wxString error;
    if (!vctsample::SaveSampleImage(image, path, &error))
        throw std::runtime_error(error.utf8_string());
}


void ListInto(const wxString& folder, const wxString& prefix, std::set<wxString>& entries)
{
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
    {
        const wxString full = AppPaths::Join(folder, name);
        if (wxDirExists(full))
        {
            entries.insert(prefix + name + "/");
            ListInto(full, prefix + name + "/", entries);
        }
        else
            entries.insert(prefix + name);
    }
}
}

SampleProject::SampleProject(const std::vector<int>& sceneCounts, int width, int height)
{
    const wxString mapFolder = AppPaths::Join(ProjectFolder(), "Map");
    wxFileName::Mkdir(mapFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString plan = AppPaths::Join(mapFolder, "floorplan.png");
    SaveOrThrow(vctsample::MakeFloorPlan(400, 300), plan);
    m_map = std::make_unique<vctMap>(plan, ProjectFile());

    const wxString sources = AppPaths::Join(Root(), "sources");
    wxMkdir(sources);
    for (size_t p = 0; p < sceneCounts.size(); ++p)
    {
        wxArrayString files;
        wxArrayString names;
        for (int i = 0; i < sceneCounts[p]; ++i)
        {
            const wxString name = wxString::Format("scene%02d.jpg", i + 1);
            const wxString file = AppPaths::Join(sources, wxString::Format("p%zu_", p) + name);
            SaveOrThrow(vctsample::MakePanorama(width, height, VariantOfPosition(i)), file);
            files.Add(file);
            names.Add(name);
        }
        if (!m_map->CreatePathFromImages(files, names, nullptr))
            throw std::runtime_error("path not made");
    }
}

wxString SampleProject::ProjectFile() const
{
    return AppPaths::Join(Root(), "Tour.vct");
}

wxString SampleProject::ProjectFolder() const
{
    return AppPaths::Join(Root(), "Tour");
}

vctPath& SampleProject::PathAt(int position)
{
    return *m_map->GetPaths().at(position);
}

wxString SampleProject::AddProjectFile(const wxString& relative, const std::string& bytes)
{
    const wxString path = AppPaths::Join(ProjectFolder(), relative);
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFFile file(path, "wb");
    file.Write(bytes.data(), bytes.size());
    return path;
}

wxString SampleProject::AddProjectImage(const wxString& relative, const wxImage& image)
{
    const wxString path = AppPaths::Join(ProjectFolder(), relative);
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    SaveOrThrow(image, path);
    return path;
}

int VariantOfPosition(int position)
{
    return position % vctsample::SECTOR_COUNT + 1;
}


int VariantShown(const wxImage& picture)
{
    // The centre of sector 6 (pan 0) in the third band: far from every mark.
    const int x = vctsample::ColumnOfPan(vctsample::PanOfSector(6), picture.GetWidth());
    const int y = vctsample::CentreRowOfBand(2, picture.GetHeight());
    const wxColour seen(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
    for (int variant = 1; variant <= vctsample::SECTOR_COUNT; ++variant)
    {
        if (vctsample::ClosestSector(seen, variant) == 6)
            return variant;
    }
    return -1;
}

std::string UnscrambleConfig(const wxString& path)
{
    const std::string scrambled = ReadBytes(path);
    std::string plain(scrambled.size(), '\0');
    vctMyCryptoop().Decrypt(reinterpret_cast<const unsigned char*>(scrambled.data()),
                            reinterpret_cast<unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    return plain;
}

std::vector<ArchiveEntry> ReadArchive(const wxString& path)
{
    std::vector<ArchiveEntry> entries;
    wxFFileInputStream file(path);
    if (!file.IsOk())
        return entries;
    wxZipInputStream zip(file);
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()})
    {
        ArchiveEntry read;
        read.name = entry->GetName(wxPATH_UNIX);
        read.method = entry->GetMethod();
        char buffer[4096];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
            read.data.append(buffer, zip.LastRead());
        entries.push_back(read);
    }
    return entries;
}

std::set<wxString> ListTree(const wxString& folder)
{
    std::set<wxString> entries;
    ListInto(folder, wxString(), entries);
    return entries;
}

std::map<wxString, std::string> Snapshot(const wxString& folder)
{
    std::map<wxString, std::string> files;
    for (const wxString& entry : ListTree(folder))
    {
        if (!entry.EndsWith("/"))
            files[entry] = ReadBytes(AppPaths::Join(folder, entry));
    }
    return files;
}

wxString TextAt(const XmlElement& from, const char* path)
{
    XmlElement element = from;
    wxStringTokenizer parts(path, "/");
    while (parts.HasMoreTokens())
        element = element.Child(parts.GetNextToken().utf8_str());
    return element.Text();
}
}

namespace pubtest
{
wxString TourDifferences(const wxString& first, const wxString& second)
{
    wxString differences;
    auto firstFiles = Snapshot(first);
    auto secondFiles = Snapshot(second);
    if (ListTree(first) != ListTree(second))
        differences += "the folders hold different items\n";
    for (const auto& [name, bytes] : firstFiles)
    {
        // The archive and the configuration, and their script copies, are compared below.
        if (name.StartsWith(IMAGE_ARCHIVE_FILE) || name.StartsWith(PLAYER_CONFIG_FILE))
            continue;
        if (secondFiles.count(name) && secondFiles[name] != bytes)
            differences += name + " differs\n";
    }

    const auto firstArchive = ReadArchive(AppPaths::Join(first, IMAGE_ARCHIVE_FILE));
    const auto secondArchive = ReadArchive(AppPaths::Join(second, IMAGE_ARCHIVE_FILE));
    bool sameArchive = firstArchive.size() == secondArchive.size();
    for (size_t i = 0; sameArchive && i < firstArchive.size(); ++i)
        sameArchive = firstArchive[i].name == secondArchive[i].name && firstArchive[i].data == secondArchive[i].data;
    if (!sameArchive)
        differences += wxString(IMAGE_ARCHIVE_FILE) + " differs\n";

    // The configuration names the output folder once, as "<folder>/".
    const auto folderText = [](const wxString& folder) {
        return std::string(wxFileName::DirName(folder).GetPathWithSep().utf8_str());
    };
    std::string firstConfig = UnscrambleConfig(AppPaths::Join(first, PLAYER_CONFIG_FILE));
    const std::string secondConfig = UnscrambleConfig(AppPaths::Join(second, PLAYER_CONFIG_FILE));
    const size_t at = firstConfig.find(folderText(first));
    if (at != std::string::npos)
        firstConfig.replace(at, folderText(first).size(), folderText(second));
    if (firstConfig != secondConfig)
        differences += wxString(PLAYER_CONFIG_FILE) + " differs\n";
    return differences;
}

std::set<wxString> TileItems(const vctPath& path, int first, int count, bool scriptCopies)
{
    const wxString tiles = path.GetName() + "/tiles/";
    std::set<wxString> items{tiles};
    for (int i = first; i < first + count; ++i)
    {
        const wxString set = tiles + vctSceneTileCache::Key(path.GetPoint(i)->GetFilePath(), 512).Left(16) + "/";
        items.insert({set, set + "0/"});
        for (const wxString file : {"0/0_0.jpg", "preview.jpg"})
        {
            items.insert(set + file);
            if (scriptCopies)
                items.insert(set + file + ".js");
        }
    }
    return items;
}
}
