// A typed name is trimmed, and refused when empty or when a sibling carries it exactly.
#include "model/NameRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One row of the table: the raw text handed to CheckNewName, the name the object holds now, the
// verdict expected and what the text must read afterwards, because CheckNewName trims its first
// argument in place.
struct NameCase
{
    const char* typed;
    const char* current;
    NameCheck expected;
    const char* stored; // the typed text after the check
};

TEST(NameRulesTest, TypedNameIsTrimmedAndJudgedAgainstCurrentAndSiblings)
{
    const std::vector<wxString> siblings = {"Hall", "Kitchen"};
    // "Hall 2" is the current name and not in the sibling list, so typing it back, even padded,
    // gives Unchanged, while "Kitchen" matches a sibling and gives Duplicate.
    const NameCase cases[] = {
        {"Garden", "Hall 2", NameCheck::Accepted, "Garden"},
        {"  Garden \t", "Hall 2", NameCheck::Accepted, "Garden"},
        {" Hall 2 ", "Hall 2", NameCheck::Unchanged, "Hall 2"},
        {"   ", "Hall 2", NameCheck::Empty, ""},
        {"", "Hall 2", NameCheck::Empty, ""},
        {" Kitchen", "Hall 2", NameCheck::Duplicate, "Kitchen"},
        // Exact comparison: another letter case is another name.
        {"kitchen", "Hall 2", NameCheck::Accepted, "kitchen"},
        {"hall 2", "Hall 2", NameCheck::Accepted, "hall 2"},
    };
    for (const NameCase& c : cases)
    {
        wxString typed = c.typed;
        EXPECT_EQ(CheckNewName(typed, c.current, siblings), c.expected) << "typed \"" << c.typed << '"';
        EXPECT_EQ(typed, c.stored) << "typed \"" << c.typed << '"';
    }
}

// With an empty sibling list nothing can collide, so only text that trims to nothing is refused.
TEST(NameRulesTest, WithoutSiblingsOnlyEmptyIsRefused)
{
    wxString typed = "Hall";
    EXPECT_EQ(CheckNewName(typed, "Hall 2", {}), NameCheck::Accepted);
    typed = " ";
    EXPECT_EQ(CheckNewName(typed, "Hall 2", {}), NameCheck::Empty);
}

TEST(NameRulesTest, RefusalTextsNameTheFault)
{
    EXPECT_EQ(NameRefusalText(NameCheck::Empty, ""), "Invalid path name!");
    // The Duplicate text begins with the refused name, while the Empty text needs no name at all.
    EXPECT_EQ(NameRefusalText(NameCheck::Duplicate, "Kitchen"), "Kitchen has already exist,Please rename it.");
}
}
