// One publishing run, the same from the window and from the command line: nothing without
// a path, scene links to paths left out told, the output folder checked and made ready,
// the player's files checked, then the job. The questions and the progress belong to the
// caller (vctPublishQuestions).
#pragma once

#include <wx/string.h>

class vctMap;
class vctPublishQuestions;
class vctSkin;

// How a publishing run ended.
enum class vctPublishOutcome
{
    Cancelled,  // a question was answered No
    Refused,    // the author was told why nothing was published
    Failed,     // the job failed or was cancelled
    Published,
    Incomplete  // published without something the project asks for (the author was told)
};

class vctPublishRun
{
public:
    vctPublishRun(vctMap& map, const vctSkin& skin, vctPublishQuestions& questions);

    // False, after telling "No paths,please add a path.", when the map has no path.
    bool HasPaths() const;
    // True when no scene link leads to a path the publishing order leaves out, or when
    // the author publishes anyway (those links are then disabled).
    bool AcceptLinksLeftOut() const;
    // Publishes the map as `name` into `folder` (the output folder is `folder` joined with
    // `name`), for a web server when `web`.
    vctPublishOutcome Publish(const wxString& folder, const wxString& name, bool web);

    // After a published (or incomplete) run: the output folder and its page.
    const wxString& GetOutputFolder() const { return m_outputFolder; }
    const wxString& GetPagePath() const { return m_pagePath; }

private:
    // Asks, then replaces or makes the output folder.
    vctPublishOutcome PrepareOutputFolder(const wxString& output) const;

    vctMap& m_map;
    const vctSkin& m_skin;
    vctPublishQuestions& m_questions;
    wxString m_outputFolder;
    wxString m_pagePath;
};
