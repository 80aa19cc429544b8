#include "platform/ImageList.h"

#include "platform/null/NullRenderDevice.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zelgara;
namespace fs = std::filesystem;

namespace {

TEST(ImageList, ArchiveRecordsThatAreNotGoodImagesAreSkippedWithTheReason) {
    ImageData good;
    good.width = good.patternWidth = 4;
    good.height = good.patternHeight = 2;
    good.rgba.assign(4 * 2 * 4, 9);
    auto bad = EncodeImage(good);
    bad.resize(bad.size() - 4);  // sizes disagree with the bytes

    fs::path path = fs::temp_directory_path() / "zelgara-imagelist-test.dat";
    ArchiveWriter w;
    w.Add("good.image", RecordType::Image, EncodeImage(good));
    w.Add("short.image", RecordType::Image, bad);
    w.Add("font.xml", RecordType::FontDescriptor, {'<', 'f', '/', '>'});
    w.Save(path.string());
    ArchiveReader archive(path.string());

    NullRenderDevice device;
    ImageList images(device);
    struct Case {
        const char* key;
        const char* reasonMentions;
    };
    for (const Case& c : {Case{"short.image", "short.image"}, Case{"font.xml", "font.xml"},
                          Case{"missing.image", "missing.image"}}) {
        std::string error;
        EXPECT_EQ(images.AddFromArchive(archive, c.key, {}, &error), nullptr) << c.key;
        EXPECT_NE(error.find(c.reasonMentions), std::string::npos) << error;
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
    const Image* image = images.AddFromArchive(archive, "good.image", "particles");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(images.Find("particles"), image);  // under the given name
    EXPECT_EQ(images.Find("good.image"), nullptr);
    EXPECT_EQ(image->patternCount, 1);
    EXPECT_EQ(device.LiveTextures(), 1);
    images.RemoveAll();
    EXPECT_EQ(device.LiveTextures(), 0);

    // Named on demand: nothing is read until the name is asked for; a bad
    // record then finds nothing; a removed name is never read.
    const std::uint64_t before = images.Generation();
    images.AddOnDemand(archive, "good.image", "Good");
    images.AddOnDemand(archive, "short.image", "short");
    images.AddOnDemand(archive, "good.image", "gone");
    EXPECT_EQ(images.Count(), 3);
    EXPECT_EQ(device.LiveTextures(), 0);
    EXPECT_NE(images.Generation(), before);
    images.Remove("gone");
    EXPECT_EQ(images.Find("gone"), nullptr);
    const Image* onDemand = images.Find("GOOD");  // names ignore case here too
    ASSERT_NE(onDemand, nullptr);
    EXPECT_EQ(onDemand->width, 4);
    EXPECT_EQ(images.Find("good"), onDemand);  // read once
    EXPECT_EQ(images.Find("short"), nullptr);
    EXPECT_EQ(device.LiveTextures(), 1);
    // A name already shown is replaced in place: its pointer stays good.
    images.AddOnDemand(archive, "good.image", "good");
    EXPECT_EQ(images.Find("good"), onDemand);
    EXPECT_EQ(device.LiveTextures(), 1);
    fs::remove(path);
}

}  // namespace
