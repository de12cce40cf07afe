/*
 * Splits the answer list from the environment once, then installs a handler that takes one answer
 * per question, maps its word to a button code and prints both to stderr. The deque is shared
 * through the captured pointer, so each call consumes from the same queue.
 */
#include "app/ScriptedAnswers.h"

#include "base/UserMessage.h"

#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <cstdio>
#include <deque>
#include <memory>

namespace
{
const char* const ANSWERS_VARIABLE = "VISTACRAFT_TEST_ANSWERS";

int AnswerCode(const wxString& word, long style)
{
    if (word == "yes")
        return wxYES;
    if (word == "no")
        return wxNO;
    if (word == "ok")
        return wxOK;
    if (word == "cancel")
        return wxCANCEL;
    // An empty or unknown word falls back by style: a box with Cancel gets wxCANCEL, a yes/no box
    // wxNO, any other wxOK.
    return (style & wxCANCEL) ? wxCANCEL : (style & wxYES_NO) ? wxNO : wxOK;
}
}

void InstallScriptedAnswers()
{
    wxString script;
    if (!wxGetEnv(ANSWERS_VARIABLE, &script))
        return;
    auto answers = std::make_shared<std::deque<wxString>>();
    // Empty tokens are skipped, so "yes,,No " gives two answers, "yes" and "no".
    for (const wxString& word : wxStringTokenize(script, ",", wxTOKEN_STRTOK))
        answers->push_back(word.Strip(wxString::both).Lower());
    SetUserMessageHandler([answers](const wxString& text, const wxString&, long style) {
        wxString word;
        if (!answers->empty())
        {
            word = answers->front();
            answers->pop_front();
        }
        const int answer = AnswerCode(word, style);
        fprintf(stderr, "message: %s\nanswer: %s\n", static_cast<const char*>(text.utf8_str()),
                static_cast<const char*>((word.empty() ? wxString("(none)") : word).utf8_str()));
        fflush(stderr);
        return answer;
    });
}
