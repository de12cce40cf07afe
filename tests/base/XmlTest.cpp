/*
 * Covers the XML wrapper. Every missing element, missing attribute or unparsable number raises
 * XmlError. Written output uses four-space indentation and escapes markup characters. A failed
 * save keeps the existing file, and a successful one leaves no ".saving" file. Lossy UTF-8
 * conversion keeps the valid text around bad bytes.
 */
#include "base/Xml.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(Xml, MissingPiecesAndBadNumbersThrowTheOneErrorType)
{
    XmlDocument doc;
    // B="x" makes IntAttribute fail, and the text "abc" makes TextAsDouble fail.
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
    // The ampersand and angle brackets are escaped, while Ü stays as its two UTF-8 bytes C3 9C.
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
    // Root ignores folder permissions, so the read-only folder check would not fail for it and is
    // skipped.
    if (geteuid() != 0)
    {
        chmod(dir.Path().fn_str(), 0500); // no new files in the folder
        EXPECT_THROW(doc.SaveFile(path), XmlError);
        // Write access is restored so that the later save into this folder can succeed.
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
    // Each of the invalid bytes 0xFF and 0xFE becomes its own U+FFFD.
    EXPECT_EQ(FromUTF8Lossy("bad \xff\xfe name"), wxString("bad ") + wxUniChar(0xFFFD) + wxUniChar(0xFFFD) + " name");
    EXPECT_EQ(FromUTF8Lossy(std::string()), wxString());
}
