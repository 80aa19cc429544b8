/*
 * Checks the Windows-1251 conversions: each assigned byte survives a trip through UTF-8, sample
 * letters map both ways, and ShortText and CountCodepoints work in characters, even on broken
 * UTF-8.
 */
#include "platform/Text1251.h"

#include <gtest/gtest.h>

using namespace zelgara;

namespace {

TEST(Text1251, EveryAssignedByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != 0x98) all += char(b);  // 0x98 is unassigned in Windows-1251
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

TEST(Text1251, KnownLettersMapBothWays) {
    EXPECT_EQ(Utf8ToCp1251("Ферма Ёё №"), "\xD4\xE5\xF0\xEC\xE0 \xA8\xB8 \xB9");
    EXPECT_EQ(Cp1251ToUtf8("\xC0\xFF"), "Ая");
    EXPECT_EQ(Utf8ToCp1251("日本"), "??");  // no Windows-1251 form
}

TEST(Text1251, ShortTextCountsCharactersNotBytes) {
    std::string name;
    for (int i = 0; i < 300; ++i) name += "Ж";  // two UTF-8 bytes each
    std::string cut = ShortText(name);
    // 300 two-byte letters, cut to the default 255 characters, give 510 bytes, which convert to
    // 255 single bytes.
    EXPECT_EQ(CountCodepoints(cut), 255u);
    EXPECT_EQ(cut.size(), 510u);
    EXPECT_EQ(ShortText("Мир", 255), "Мир");
    EXPECT_EQ(ShortText("ЗелГара", 3), "Зел");
    EXPECT_EQ(Utf8ToCp1251(cut).size(), 255u);
}

TEST(Text1251, MalformedUtf8DecodesWithoutReadingPastTheEnd) {
    const std::string bad[] = {"\xD0", "\xE2\x82", "\xFF\xFE", "a\xC3", "\xF0\x9F\x98"};
    for (const std::string& s : bad) {
        // Each broken sequence still counts as a character and converts to one byte.
        EXPECT_GE(CountCodepoints(s), 1u);
        EXPECT_EQ(Utf8ToCp1251(s).size(), CountCodepoints(s));
    }
}

}  // namespace
