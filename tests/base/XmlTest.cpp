#include "base/Xml.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(Xml, MissingPiecesAndBadNumbersThrowTheOneErrorType)
{
    XmlDocument doc;
    doc.Parse("<Root A=\"7\" B=\"x\"><Child>12</Child><Word>abc</Word></Root>");
    const XmlElement root = doc.Root("Root");
    EXPECT_EQ(root.IntAttribute("A"), 7);
    EXPECT_EQ(root.Child("Child").TextAsInt(), 12);
    EXPECT_THROW(root.Child("Nope"), XmlError);
    EXPECT_THROW(root.Attribute("Nope"), XmlError);
    EXPECT_THROW(root.IntAttribute("B"), XmlError);
    EXPECT_THROW(root.Child("Word").TextAsDouble(), XmlError);
    EXPECT_THROW(doc.Root("Other"), XmlError);
    EXPECT_EQ(root.AttributeOr("Nope", "fallback"), "fallback");

    XmlDocument broken;
    EXPECT_THROW(broken.Parse("<Root><Unclosed></Root>"), XmlError);
    EXPECT_THROW(broken.LoadFile("/nonexistent/file.xml"), XmlError);
}

TEST(Xml, WritesFourSpaceIndentAndKeepsUnicode)
{
    XmlDocument doc;
    doc.AddDeclaration("xml version=\"1.0\" encoding=\"Utf-8\"");
    XmlElement root = doc.CreateRoot("Root");
    root.SetAttribute("Name", wxString::FromUTF8("Ümlaut & <tag>"));
    root.AddChild("Outer").AddTextChild("Inner", "text");
    EXPECT_EQ(doc.ToString(), "<?xml version=\"1.0\" encoding=\"Utf-8\"?>\n"
                              "<Root Name=\"\xC3\x9Cmlaut &amp; &lt;tag&gt;\">\n"
                              "    <Outer>\n"
                              "        <Inner>text</Inner>\n"
                              "    </Outer>\n"
                              "</Root>\n");
}

TEST(Xml, FailedSaveLeavesTheExistingFileWhole)
{
    vcttest::TempDir dir;
    const wxString path = dir.File("doc.xml");
    vcttest::WriteTextFile(path, "<Old/>");

    XmlDocument doc;
    doc.CreateRoot("New");
    if (geteuid() != 0)
    {
        chmod(dir.Path().fn_str(), 0500); // no new files in the folder
        EXPECT_THROW(doc.SaveFile(path), XmlError);
        chmod(dir.Path().fn_str(), 0700);
        EXPECT_EQ(vcttest::ReadTextFile(path), "<Old/>");
    }
    // A folder where the file should go cannot be replaced either.
    EXPECT_THROW(doc.SaveFile(dir.Path()), XmlError);

    doc.SaveFile(path);
    EXPECT_EQ(vcttest::ReadTextFile(path), "<New/>\n");
    EXPECT_FALSE(wxFileExists(path + ".saving"));
}

TEST(Xml, LossyConversionKeepsTextAroundBytesThatAreNotUtf8)
{
    EXPECT_EQ(FromUTF8Lossy("plain \xc3\xa9"), wxString::FromUTF8("plain \xc3\xa9"));
    EXPECT_EQ(FromUTF8Lossy("bad \xff\xfe name"), wxString("bad ") + wxUniChar(0xFFFD) + wxUniChar(0xFFFD) + " name");
    EXPECT_EQ(FromUTF8Lossy(std::string()), wxString());
}

// One stray byte must not empty a text: it becomes one replacement character. A file that
// declares another encoding is read in it.
TEST(Xml, TextsAreReadInTheDeclaredEncodingAndBadBytesReplacedOneByOne)
{
    vcttest::TempDir dir;
    const struct
    {
        const char* what;
        std::string bytes;
        wxString caption;
        wxString name;
    } cases[] = {
        {"UTF-8 with a stray byte", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><R Name=\"Hall\xff" "east\"><C>Caf\xe9 open</C></R>",
         wxString("Caf") + wxUniChar(0xFFFD) + " open", wxString("Hall") + wxUniChar(0xFFFD) + "east"},
        {"Latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R Name=\"Hall\xe9" "east\"><C>Caf\xe9 open</C></R>",
         wxString::FromUTF8("Caf\xc3\xa9 open"), wxString::FromUTF8("Hall\xc3\xa9" "east")},
        {"no declaration, valid UTF-8", "<R Name=\"Hall\xc3\xa9" "east\"><C>Caf\xc3\xa9 open</C></R>",
         wxString::FromUTF8("Caf\xc3\xa9 open"), wxString::FromUTF8("Hall\xc3\xa9" "east")},
        {"unknown encoding name", "<?xml version=\"1.0\" encoding=\"no-such-set\"?><R Name=\"Hall\"><C>Caf\xc3\xa9 open</C></R>",
         wxString::FromUTF8("Caf\xc3\xa9 open"), "Hall"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString path = dir.File("doc.xml");
        vcttest::WriteBytes(path, c.bytes);
        XmlDocument doc;
        doc.LoadFile(path);
        const XmlElement root = doc.Root("R");
        EXPECT_EQ(root.Child("C").Text(), c.caption);
        EXPECT_EQ(root.Attribute("Name"), c.name);
        EXPECT_EQ(root.AttributeOr("Name", "none"), c.name);
    }
}
