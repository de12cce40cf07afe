// The installed skins (the player's looks) and the one the project uses. Every skin is a
// subfolder "<name>.<anything>" of the skin folder holding "_PREVIEW.SKP" (preview
// picture), "<name>.form" (description) and "<name>.swf" (player movie).
#pragma once

#include "model/DataObject.h"

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <map>
#include <vector>

class XmlElement;
class vctMsgSkinChange;

// Entries kept per skin, also the `kind` of GetSkinFile and GetSkinEntry.
enum SkinEntryKind
{
    SKIN_ENTRY_NAME = 0,
    SKIN_ENTRY_PREVIEW = 1,
    SKIN_ENTRY_DESCRIPTION = 2,
    SKIN_ENTRY_MOVIE = 3,
    SKIN_ENTRY_COUNT = 4,
};

extern const char* const SKIN_PREVIEW_FILE_NAME; // "_PREVIEW.SKP"

class vctSkin : public DataObjectBase
{
public:
    // Scans `skinFolder` (logs "there is no skin files!" when it holds no skin) and takes
    // the description of skin 0; the selection is 0.
    explicit vctSkin(const wxString& skinFolder);
    ~vctSkin() override;

    int NextChildId() override { return 0; }

    // Reads `Skin`/`SelectedSkinName` under `element` (the project's root) and selects
    // that skin; an unknown name keeps the selection. Any error logs "read skin
    // information error" and gives false. `folder` (the program folder) is not needed.
    bool Load(const XmlElement& element, const wxString& folder) override;
    // Appends `Skin` with `SelectedSkinName` to `parent`.
    bool Save(XmlElement& parent, const wxString& folder) const override;

    // Selects skin `number` and takes its sizes and description when it has a description
    // file. A number without a skin is refused (logged), nothing changes.
    void SelectSkin(unsigned int number);
    // The first skin named exactly `name`; false (selection unchanged) when there is none.
    bool SelectSkinByName(const wxString& name);
    unsigned int GetSelected() const { return m_selected; }

    // Entry `kind` (SkinEntryKind) of the selected skin / of skin `number`; empty when
    // there is no such skin or kind.
    wxString GetSkinFile(int kind) const;
    wxString GetSkinEntry(unsigned int number, int kind) const;
    unsigned int GetSkinCount() const { return static_cast<unsigned int>(m_catalogue.size()); }
    // The names of all skins, by number.
    std::vector<wxString> GetSkinNames() const;

    // Reads skin `number`'s description file into the outputs, each set as it is read.
    // False (logged "Skin xml file not exists.") only when the file is missing; a file
    // that does not parse or lacks a part logs "Decode skin xml fail." and still gives
    // true. Callers pass the outputs set to 0 and empty.
    bool ReadDescription(unsigned int number, wxString& version, wxSize& mainWindow, wxSize& sceneViewer,
                         wxString& description) const;
    // Decodes skin `number`'s preview picture into `image` (dropped first); false when the
    // file is missing or cannot be read.
    bool LoadPreview(unsigned int number, wxImage& image) const;
    // Fills the skin fields of a skin-change message for skin `number` from its name and
    // description; false when there is no such skin or its description file is missing
    // (the fields read so far stay).
    bool FillSkinChange(unsigned int number, vctMsgSkinChange& message) const;

    // Of the selected skin, from its description.
    wxSize GetMainWindowSize() const { return m_mainWindow; }
    wxSize GetSceneViewerSize() const { return m_sceneViewer; }
    wxString GetDescription() const { return m_description; }
    const wxString& GetSkinFolder() const { return m_skinFolder; }

private:
    void Scan();

    wxSize m_mainWindow{0, 0};
    wxSize m_sceneViewer{0, 0};
    wxString m_description;
    wxString m_skinFolder;
    unsigned int m_selected = 0;
    std::map<unsigned int, std::vector<wxString>> m_catalogue; // number -> SkinEntryKind entries
};
