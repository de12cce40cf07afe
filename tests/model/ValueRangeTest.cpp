// The range checks behind the numeric fields: a committed text, and a text while it is
// typed.
#include "model/ValueRange.h"

#include <gtest/gtest.h>

// FullCheck accepts 1 and 4000, so both ends are inclusive. A fraction such as "12.5" is also
// accepted, and empty or non-numeric text counts as TooSmall.
TEST(ValueRangeTest, FullAndPartialChecksFollowTheRange)
{
    const vctValueRange positive(1, 4000);
    struct Full
    {
        const char* text;
        vctValueRange::Check check;
    };
    for (const Full& c : {Full{"1", vctValueRange::Check::Valid}, Full{"4000", vctValueRange::Check::Valid},
                          Full{"4001", vctValueRange::Check::TooBig}, Full{"0", vctValueRange::Check::TooSmall},
                          Full{"", vctValueRange::Check::TooSmall}, Full{"x1", vctValueRange::Check::TooSmall},
                          Full{"12.5", vctValueRange::Check::Valid}})
        EXPECT_EQ(positive.FullCheck(c.text), c.check) << c.text;

    struct Partial
    {
        double minimum;
        const char* text;
        bool accepted;
    };
    // PartialCheck rejects "5000" (above 4000), "0", and "a". "-" is accepted only when the
    // minimum is negative. With minimum 20, "2" is accepted and "1" is not.
    for (const Partial& c : {Partial{1, "5", true}, Partial{1, "500", true}, Partial{1, "5000", false},
                             Partial{1, "0", false}, Partial{1, "-", false}, Partial{-10, "-", true},
                             Partial{-10, "-5", true}, Partial{20, "2", true}, Partial{20, "1", false},
                             Partial{1, "4000", true}, Partial{1, "a", false}})
    {
        const vctValueRange range(c.minimum, 4000);
        EXPECT_EQ(range.PartialCheck(c.text), c.accepted) << c.minimum << " " << c.text;
    }
}
