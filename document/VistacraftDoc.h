// The project document and its view. The project data themselves live in the
// process-wide map and skin; the document reads them from the project file, writes them
// back and deletes them when the project closes.
#pragma once

#include "document/UndoHistory.h"

#include "model/ProjectFile.h"

#include <wx/docview.h>

#include <memory>

class vctMap;
class vctSkin;
struct vctRecoveryCopy;

class VistacraftDoc : public wxDocument
{
public:
    VistacraftDoc() = default;
    // Removes the folder of a project that was created but never saved, tells the
    // panels that the project is closing and deletes the map and the skin.
    ~VistacraftDoc() override;

    bool OnOpenDocument(const wxString& path) override;
    // The document manager has made the map, the skin and the project folder already.
    bool OnNewDocument() override;
    // Yes, No or Cancel; No drops the modified flag, Cancel gives false.
    bool OnSaveModified() override;
    // Copies the project folder when `file` names another project, then writes the
    // project file. A write that fails is reported to the user and gives false.
    bool DoSaveDocument(const wxString& file) override;
    bool DoOpenDocument(const wxString& file) override;

    // The folder the new-project wizard made for this project. Only this folder is ever
    // removed, and only when the project file was never written.
    void SetMadeProjectFolder(const wxString& folder) { m_madeProjectFolder = folder; }
    // True when the last save question was answered No: the changes are still in memory
    // although the modified flag is off.
    bool ChangesDeclined() const { return m_changesDeclined; }

    // The project `file` as the document manager read it (ReadProjectForOpening): the next
    // open of that file takes these objects and tells the held messages instead of reading
    // the file again.
    void TakeReadProject(const wxString& file, std::unique_ptr<vctSkin> skin, std::unique_ptr<vctMap> map,
                         vctHeldMessages held);

    // Opens the project a recovery copy belongs to with the copy's content, marked modified
    // so that the author saves it deliberately. The copy stays until a save or close.
    bool OpenRecovered(const vctRecoveryCopy& copy);
    // While modified, writes the recovery copy of the open project into `folder`; once
    // unmodified, removes it. False when a copy was due and could not be written.
    bool UpdateRecoveryCopy(const wxString& folder);
    // The project's edits, to take back and do again.
    vctUndoHistory& History() { return m_history; }
    // The open project's content as the project file would hold it; empty without one.
    // With `changedPaths`, only the paths of those Index values are written again, the
    // others taken from the history's current content.
    vctProjectState ProjectContent(const std::set<int>* changedPaths = nullptr) const;

private:
    void RemoveNeverSavedProjectFolder() const;
    // Reads the project file `file`, its content taken from `contentPath`, into the map and
    // the skin, and announces the open project.
    bool ReadProject(const wxString& contentPath, const wxString& file);
    // Announces the project `file` now in the map and the skin.
    void AnnounceOpened(const wxString& file);
    // The history starts over at the content now current.
    void StartHistory(bool saved);

    wxString m_madeProjectFolder;
    bool m_changesDeclined = false;
    bool m_isOpen = false; // opened or made: its recovery copy is its own
    vctUndoHistory m_history;
    // What TakeReadProject handed over, until the open takes it.
    wxString m_readFile;
    std::unique_ptr<vctSkin> m_readSkin;
    std::unique_ptr<vctMap> m_readMap;
    vctHeldMessages m_heldMessages;

    wxDECLARE_DYNAMIC_CLASS(VistacraftDoc);
};

// The view has no window of its own: the main frame's panels show the project, and
// react to the project messages.
class VistacraftView : public wxView
{
public:
    // Marks the new document modified and activates the view.
    bool OnCreate(wxDocument* doc, long flags) override;
    // Announces the document's name for the main frame's title.
    void OnChangeFilename() override;
    // Closes the document (which may ask to save); false when that is refused.
    bool OnClose(bool deleteWindow) override;
    void OnDraw(wxDC*) override {}

    wxDECLARE_DYNAMIC_CLASS(VistacraftView);
};
