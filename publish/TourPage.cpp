/*
 * Builds the HTML that starts the player. TourPage fills the template's size and loading-picture
 * placeholders, and EmbedSnippet writes an iframe that shows the page inside another one. The
 * loading-window helpers judge and offer picture files by extension, from one list.
 */
#include "publish/TourPage.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <cctype>

namespace
{
// Where the page sends a visitor whose browser cannot start the player.
const char* const PLAYER_DOWNLOAD_ADDRESS = "http://www.sightway.com/download/player.html";
// Appears literally in the template; TourPage swaps it for the loading window's name.
const char* const LOADING_WINDOW_PLACEHOLDER = "_VCT_WAITING_IMG_SWF_";
// The kinds of picture the player's loading screen shows.
const char* const LOADING_WINDOW_TYPES[] = {"gif", "png", "jpg", "jpeg", "svg", "webp", "bmp"};
// Without the boot script the block would ask for a plug-in: say which file is at fault.
const char* const BOOT_SCRIPT_CHECK =
    "<script type=\"text/javascript\">if(!window.SWFObject)document.getElementById(\"flashcontent\").textContent="
    "\"This tour cannot be shown: swfObject.js \"+(window.vctBootMissing?\"is missing from the tour folder.\""
    ":\"in the tour folder is damaged.\");</script>\n";

// Text for an HTML attribute or element.
wxString HtmlText(const wxString& text)
{
    wxString out;
    for (const wxUniChar c : text)
    {
        // Only these four characters change: `A&B "x"` becomes `A&amp;B &quot;x&quot;`.
        switch (c.GetValue())
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A file name as a relative address: every byte of its UTF-8 outside the unreserved
// characters percent-encoded.
wxString UrlPathText(const wxString& name)
{
    const wxScopedCharBuffer utf8 = name.utf8_str();
    wxString out;
    for (size_t i = 0; i < utf8.length(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(utf8.data()[i]);
        // Works byte by byte on the UTF-8, so "my tour.html" becomes "my%20tour.html" and "é"
        // becomes "%C3%A9".
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += static_cast<char>(c);
        else
            out += wxString::Format("%%%02X", c);
    }
    return out;
}

wxString PageTemplate()
{
    // The boot script's onerror sets window.vctBootMissing. BOOT_SCRIPT_CHECK sits after the
    // content block and before the player script, and reads it to tell a missing boot script from
    // a damaged one. VIEWWIDTH, VIEWHEIGHT and the loading placeholder are left for TourPage.
    return wxString::FromUTF8(
        "<html>\n"
        "<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
        "<title>Virtual Tour Created By Sightway</title>\n"
        "</head>\n"
        "<body leftMargin=\"0\" topMargin=\"0\" rightMargin=\"0\" bottomMargin=\"0\">\n"
        "<script type=\"text/javascript\" src=\"swfObject.js\" onerror=\"window.vctBootMissing=true\"></script>\n"
        "<div id=\"flashcontent\">\n"
        "To view virtual tour properly, Flash Player 9.0.28 or later version is needed.Please download the "
        "latest version of <a href=\"")
           + PLAYER_DOWNLOAD_ADDRESS
           + wxString::FromUTF8(
               "\" target=\"_blank\">Flash Player</a> and install it on your computer.</div>\n")
           + BOOT_SCRIPT_CHECK
           + wxString::FromUTF8(
               "<script type=\"text/javascript\">\n"
               "var so = new SWFObject(\"vctPlayer.swf\", \"sotester\", \"VIEWWIDTH\", \"VIEWHEIGHT\", \"9.0.0\", "
               "\"#FFFFFF\");so.addVariable(\"iniFile\", \"config.bin\");so.addParam(\"allowNetworking\", \"all\");\n"
               "so.addParam(\"allowScriptAccess\", \"always\");\n"
               "so.addParam(\"allowFullScreen\", \"true\");\n"
               "so.addParam(\"scale\", \"noscale\"); \n"
               "so.addVariable(\"lwImg\", \"_VCT_WAITING_IMG_SWF_\");\n"
               "so.write(\"flashcontent\"); \n"
               "</script>\n"
               "</body>\n"
               "</html>\n");
}

}

wxString TourPage(const wxSize& size, bool fill, const wxString& loadingWindowName)
{
    wxString page = PageTemplate();
    // A filling view gives "100%" for both sides; otherwise 800 x 600 gives "800" and "600".
    // Replace changes every occurrence.
    page.Replace("VIEWWIDTH", fill ? wxString("100%") : wxString::Format("%d", size.GetWidth()));
    page.Replace("VIEWHEIGHT", fill ? wxString("100%") : wxString::Format("%d", size.GetHeight()));
    page.Replace(LOADING_WINDOW_PLACEHOLDER, loadingWindowName);
    return page;
}

wxString EmbedSnippetFileName(const wxString& name)
{
    return name + "_embed.html";
}

wxString EmbedSnippet(const wxString& name, const wxSize& size)
{
    const wxString page = name + ".html";
    // Percent signs meant for the output are doubled for Format. The address is percent-encoded
    // first and then made HTML text. With name "tour" and 800 x 600 the frame gets src
    // "tour.html", max-width 800px and aspect-ratio 800/600.
    return wxString::Format(
        "<!-- The tour %s in another page: put this where it should show, with src the address of %s from that page. -->\n"
        "<iframe src=\"%s\" title=\"%s\" style=\"width:100%%;max-width:%dpx;aspect-ratio:%d/%d;border:0\" "
        "allow=\"fullscreen; accelerometer; gyroscope; magnetometer; xr-spatial-tracking\" allowfullscreen></iframe>\n",
        HtmlText(name), HtmlText(page), HtmlText(UrlPathText(page)), HtmlText(name), size.GetWidth(), size.GetWidth(),
        size.GetHeight());
}

bool IsLoadingWindowPicture(const wxString& file)
{
    // The extension is lowered, so "Wait.PNG" is accepted; a file without one gives an empty type
    // and is refused.
    const wxString type = wxFileName(file).GetExt().Lower();
    for (const char* picture : LOADING_WINDOW_TYPES)
        if (type == picture)
            return true;
    return false;
}

wxString LoadingWindowWildcard()
{
    wxString patterns;
    for (const char* picture : LOADING_WINDOW_TYPES)
        patterns += (patterns.empty() ? "*." : ";*.") + wxString(picture);
    return wxString::Format(_("Pictures (%s)|%s"), patterns, patterns);
}
