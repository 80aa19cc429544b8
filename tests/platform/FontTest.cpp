/*
 * Tests BitmapFont, which parses an XML font descriptor into glyph metrics and measures text with
 * them, and FontList, which loads descriptors from an archive and pairs each with a glyph image
 * already present in an ImageList. The numeric test checks that parsing refuses values outside
 * fixed bounds, so that measuring stays exact even for very long text.
 */
#include "platform/FontList.h"

#include "platform/null/NullRenderDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace zelgara;
namespace fs = std::filesystem;

namespace {

// Glyph 63 ('?') is what unknown letters measure as; the space has no pixels but advances 5.
const char* kDescriptor = R"(<font name="t" height="20" ascent="16">
  <glyph code="65" x="0" y="0" w="8" h="10" ox="1" oy="6" adv="10"/>
  <glyph code="1046" x="8" y="0" w="12" h="10" ox="0" oy="6" adv="14"/>
  <glyph code="63" x="20" y="0" w="6" h="10" ox="0" oy="6" adv="7"/>
  <glyph code="32" x="0" y="0" w="0" h="0" ox="0" oy="0" adv="5"/>
</font>)";

TEST(BitmapFont, MeasuresWithLetterSpacing) {
    auto font = BitmapFont::Parse(kDescriptor);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->LineHeight(), 20);
    EXPECT_EQ(font->Spacing(), -1);                 // the default
    // The width is the sum of the advances plus Spacing once between each pair of letters: 10 + 14
    // + (-1) = 23; a single letter has no gap. "Ж" is read as one UTF-8 letter, code 1046.
    EXPECT_FLOAT_EQ(font->TextWidth("AЖ"), 10 + 14 - 1);
    EXPECT_FLOAT_EQ(font->TextWidth("A"), 10);
    EXPECT_FLOAT_EQ(font->TextWidth(""), 0);
    font->SetSpacing(1);
    // With spacing 1: 10 + 5 + 10 plus two gaps of 1 gives 27.
    EXPECT_FLOAT_EQ(font->TextWidth("A A"), 10 + 5 + 10 + 2);
    EXPECT_EQ(font->CharWidth(U'Щ'), 7);            // unknown letters fall back to '?'
}

TEST(BitmapFont, MalformedDescriptorsAreRefused) {
    const char* bad[] = {
        "not xml at all <",
        "<other/>",
        "<font height=\"0\"><glyph code=\"65\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></font>",
        "<font height=\"12\"></font>",
        "<font height=\"12\"><glyph x=\"0\"/></font>",
        "<font height=\"12\"><glyph code=\"-4\" x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></font>",
        "<font height=\"12\"><glyph code=\"65\" x=\"-1\" y=\"0\" w=\"1\" h=\"1\"/></font>",
        "<font height=\"12\"><glyph code=\"65\" x=\"0\" y=\"0\" w=\"99999999\" h=\"1\"/></font>",
    };
    // Every refusal must also fill in a reason.
    for (const char* xml : bad) {
        std::string why;
        EXPECT_FALSE(BitmapFont::Parse(xml, &why)) << xml;
        EXPECT_FALSE(why.empty()) << xml;
    }
}

// Each number of a glyph, and the font's own, at the edges of what a file
// can spell: the extremes of int (whose negation overflows), past them, and
// just past the sane range. Every such descriptor is refused; the sane
// edges load and measure without overflowing.
TEST(BitmapFont, NumbersOutsideSaneBoundsAreRefused) {
    // This glyph is valid; each of its attributes is replaced in turn by each extreme value below.
    const std::string glyph = R"(<glyph code="65" x="0" y="0" w="8" h="10" ox="1" oy="6" adv="10"/>)";
    auto descriptor = [](const std::string& font, const std::string& glyphs) {
        return "<font name=\"t\" " + font + ">" + glyphs + "</font>";
    };
    const char* extremes[] = {"-2147483648", "2147483647", "2147483648", "-2147483649",
                              "99999999999999999999", "-99999999999999999999"};
    const std::pair<const char*, const char*> attributes[] = {
        {"x", "0"}, {"y", "0"}, {"w", "8"}, {"h", "10"}, {"ox", "1"}, {"oy", "6"}, {"adv", "10"}};
    for (auto [name, value] : attributes) {
        const std::string from = std::string(name) + "=\"" + value + "\"";
        for (const char* v : extremes) {
            std::string g = glyph;
            // Searching for the attribute with a leading space matches it only at the start of an
            // attribute name; the + 1 skips that space.
            g.replace(g.find(" " + from) + 1, from.size(), std::string(name) + "=\"" + v + "\"");
            EXPECT_FALSE(BitmapFont::Parse(descriptor(R"(height="20" ascent="16")", g))) << g;
        }
    }
    for (const char* v : extremes) {
        EXPECT_FALSE(BitmapFont::Parse(descriptor(std::string("height=\"") + v + "\" ascent=\"16\"", glyph))) << v;
        EXPECT_FALSE(BitmapFont::Parse(descriptor(std::string("height=\"20\" ascent=\"") + v + "\"", glyph))) << v;
    }
    // An ascent of 1025 and an advance of -4097 are refused; the descriptor below shows that 1024
    // and ±4096 are accepted.
    EXPECT_FALSE(BitmapFont::Parse(descriptor(R"(height="20" ascent="1025")", glyph)));
    EXPECT_FALSE(BitmapFont::Parse(descriptor(R"(height="20" ascent="16")",
                                              R"(<glyph code="65" x="0" y="0" w="8" h="10" ox="0" oy="0" adv="-4097"/>)")));

    // The widest sane letters, many times over, measure exactly.
    auto wide = BitmapFont::Parse(descriptor(R"(height="1024" ascent="-1024")",
                                             R"(<glyph code="87" x="4096" y="4096" w="4096" h="4096" ox="-4096" oy="4096" adv="4096"/>)"));
    ASSERT_TRUE(wide);
    // 600000 * 4096 = 2457600000, plus 599999 gaps of -1; a sum kept in int would pass INT_MAX.
    const std::string text(600000, 'W');  // 600000 * 4096 is past INT_MAX
    EXPECT_FLOAT_EQ(wide->TextWidth(text), float(600000.0 * 4096 - 599999));
}

// FontList.Add returns the new font's index or -1, filling error when it is given. It fails while
// "t.image" is not in the ImageList, and again for a broken or absent descriptor, and those
// failures add nothing.
TEST(FontList, AddsOnlyWhenTheGlyphImageIsLoaded) {
    fs::path path = fs::temp_directory_path() / "zelgara-fontlist-test.dat";
    ArchiveWriter w;
    w.Add("t.xml", RecordType::FontDescriptor, std::vector<std::uint8_t>(kDescriptor, kDescriptor + std::strlen(kDescriptor)));
    w.Add("broken.xml", RecordType::FontDescriptor, {'<', 'f'});
    w.Save(path.string());
    ArchiveReader archive(path.string());

    NullRenderDevice device;
    ImageList images(device);
    FontList fonts;
    std::string error;
    EXPECT_EQ(fonts.Add(archive, "t.xml", "t.image", images, &error), -1);
    EXPECT_NE(error.find("t.image"), std::string::npos);

    ImageData glyphs;
    glyphs.width = glyphs.patternWidth = 32;
    glyphs.height = glyphs.patternHeight = 16;
    // 32 x 16 RGBA pixels, 4 bytes each.
    glyphs.rgba.assign(32 * 16 * 4, 255);
    images.Add(glyphs, "t.image");
    EXPECT_EQ(fonts.Add(archive, "t.xml", "t.image", images), 0);
    EXPECT_EQ(fonts.Get(0)->Name(), "t");  // the image's name without ".image"
    EXPECT_EQ(fonts.Find("T"), fonts.Get(0));
    EXPECT_EQ(fonts.Add(archive, "broken.xml", "t.image", images, &error), -1);
    EXPECT_NE(error.find("broken.xml"), std::string::npos);
    EXPECT_EQ(fonts.Add(archive, "none.xml", "t.image", images), -1);
    EXPECT_EQ(fonts.Count(), 1);
    fs::remove(path);
}

}  // namespace
