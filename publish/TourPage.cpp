#include "publish/TourPage.h"

namespace
{
// Where the page sends a visitor whose browser cannot start the player.
const char* const PLAYER_DOWNLOAD_ADDRESS = "http://www.sightway.com/download/player.html";
const char* const LOADING_WINDOW_PLACEHOLDER = "_VCT_WAITING_IMG_SWF_";

wxString PageTemplate()
{
    return wxString::FromUTF8(
        "<html>\n"
        "<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
        "<title>Virtual Tour Created By Sightway</title>\n"
        "</head>\n"
        "<body leftMargin=\"0\" topMargin=\"0\" rightMargin=\"0\" bottomMargin=\"0\">\n"
        "<script type=\"text/javascript\" src=\"swfObject.js\"></script>\n"
        "<div id=\"flashcontent\">\n"
        "To view virtual tour properly, Flash Player 9.0.28 or later version is needed.Please download the "
        "latest version of <a href=\"")
           + PLAYER_DOWNLOAD_ADDRESS
           + wxString::FromUTF8(
               "\" target=\"_blank\">Flash Player</a> and install it on your computer.</div>\n"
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

wxString TourPage(const wxSize& size, const wxString& loadingWindowName)
{
    wxString page = PageTemplate();
    page.Replace("VIEWWIDTH", wxString::Format("%d", size.GetWidth()));
    page.Replace("VIEWHEIGHT", wxString::Format("%d", size.GetHeight()));
    page.Replace(LOADING_WINDOW_PLACEHOLDER, loadingWindowName);
    return page;
}
