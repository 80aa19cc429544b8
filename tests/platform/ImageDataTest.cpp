/*
 * Encodes a sample image and a cursor, decodes them back and checks that frames and pixels survive
 * the round trip. Records whose header values disagree with their bytes, that are cut short, or
 * that are of the other kind are refused, and a refusal given a string must fill it with a reason.
 */
#include "platform/ImageData.h"

#include <gtest/gtest.h>

using namespace zelgara;

namespace {

ImageData Sample() {
    ImageData img;
    img.width = 4;
    img.height = 2;
    img.patternWidth = 2;
    img.patternHeight = 2;
    // The test expects 2 patterns from a 4 x 2 image in 2 x 2 frames (4/2 across, 2/2 down),
    // backed by 4 x 2 pixels of 4 bytes each, 32 bytes in all.
    img.rgba.resize(4 * 2 * 4);
    for (std::size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = std::uint8_t(i);
    return img;
}

TEST(ImageData, RoundTripKeepsFramesAndPixels) {
    auto decoded = DecodeImage(EncodeImage(Sample()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->PatternCount(), 2);
    EXPECT_EQ(decoded->rgba, Sample().rgba);
}

TEST(ImageData, RecordsThatDisagreeWithTheirBytesAreRefused) {
    auto good = EncodeImage(Sample());
    struct Case {
        const char* what;
        std::size_t offset;  // byte to overwrite (-1: truncate instead)
        std::uint8_t value;
    };
    const Case cases[] = {
        {"wrong magic", 0, 'X'},
        {"width larger than the bytes", 4, 9},
        {"height zero", 8, 0},
        {"frame wider than the image", 12, 5},
        {"frame height zero", 16, 0},
        {"absurd width", 7, 0x40},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        // Each case spoils one byte of a fresh copy, so only that one fault is present.
        bytes[c.offset] = c.value;
        std::string why;
        EXPECT_FALSE(DecodeImage(bytes, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    auto cut = good;
    cut.resize(good.size() - 1);
    EXPECT_FALSE(DecodeImage(cut));
    EXPECT_FALSE(DecodeImage(std::vector<std::uint8_t>(10, 0)));
}

TEST(CursorData, HotSpotMustLieInsideThePicture) {
    CursorData c;
    c.width = c.height = 8;
    c.hotX = 2;
    c.hotY = 3;
    c.rgba.assign(8 * 8 * 4, 200);
    auto decoded = DecodeCursor(EncodeCursor(c));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->hotY, 3);
    c.hotX = 8;
    // A hot spot at x 8 lies outside an 8-wide picture, whose columns run 0 to 7.
    EXPECT_FALSE(DecodeCursor(EncodeCursor(c)));
    EXPECT_FALSE(DecodeCursor(EncodeImage(Sample())));  // an image is not a cursor
}

}  // namespace
