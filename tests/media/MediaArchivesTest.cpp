// The built archives must hold every picture the manifest lists, with its
// size and frame count, the six game fonts and the dialog fonts, and the 40
// cursors: a key that is missing would silently draw nothing in the game.
#include "platform/Archive.h"
#include "platform/BitmapFont.h"
#include "platform/ImageData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace zelgara;

namespace {

const std::string kData = ZELGARA_DATA_DIR;
const std::string kSource = ZELGARA_SOURCE_DIR;

// One manifest entry: the archive's name without ".dat", the record key, the frame width and
// height, the least frame count and the column count.
struct ManifestLine {
    std::string archive, key;
    int frameW, frameH, frames, cols;
};

// manifest.txt and every list under manifest/.
std::vector<ManifestLine> ReadManifest() {
    namespace fs = std::filesystem;
    // manifest.txt is always read first; the manifest/ directory is optional, and its .txt files
    // follow in whatever order the directory iterator yields them.
    std::vector<fs::path> files{kSource + "/assets/manifest.txt"};
    if (fs::is_directory(kSource + "/assets/manifest"))
        for (const auto& entry : fs::directory_iterator(kSource + "/assets/manifest"))
            if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::vector<ManifestLine> out;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            ManifestLine m;
            std::string source;
            // A blank line yields no first word and is skipped, as is any line whose first word
            // starts with '#'.
            if (!(ls >> m.archive) || m.archive[0] == '#') continue;
            // The trailing source path is read only to consume it; nothing checks it.
            ls >> m.key >> m.frameW >> m.frameH >> m.frames >> m.cols >> source;
            out.push_back(m);
        }
    }
    return out;
}

// Opening is tested by constructing a temporary reader: the test fails if the constructor throws
// for that archive.
TEST(MediaArchives, AllSixOpen) {
    for (const char* name : {"graphics", "preloading", "particles", "cursors", "sounds", "options"})
        EXPECT_NO_THROW(ArchiveReader(kData + "/" + name + ".dat")) << name;
}

TEST(MediaArchives, EveryManifestImageIsBuiltWithItsFrames) {
    auto manifest = ReadManifest();
    // Guards against a missing or empty manifest, which would otherwise let the loop below pass
    // having checked nothing.
    ASSERT_GE(manifest.size(), 14u);
    for (const ManifestLine& m : manifest) {
        ArchiveReader archive(kData + "/" + m.archive + ".dat");
        int index = archive.Find(m.key);
        ASSERT_GE(index, 0) << m.key << " missing from " << m.archive;
        EXPECT_EQ(archive.Type(index), RecordType::Image) << m.key;
        auto image = DecodeImage(archive.Read(index));
        ASSERT_TRUE(image) << m.key;
        EXPECT_EQ(image->patternWidth, m.frameW) << m.key;
        EXPECT_EQ(image->patternHeight, m.frameH) << m.key;
        // At least, not equal: a picture may hold more frames than the manifest asks for.
        EXPECT_GE(image->PatternCount(), m.frames) << m.key;
        EXPECT_EQ(image->Columns(), m.cols) << m.key;
        // Something is drawn: not a fully transparent picture.
        bool visible = false;
        // Alpha is every fourth byte from index 3: pixel 0's alpha is at 3, pixel 1's at 7.
        for (std::size_t i = 3; i < image->rgba.size() && !visible; i += 4) visible = image->rgba[i] > 0;
        EXPECT_TRUE(visible) << m.key << " is empty";
    }
}

TEST(MediaArchives, GameFontsInIndexOrderCoverCyrillic) {
    ArchiveReader preload(kData + "/preloading.dat");
    // Only "font" and the arialblack faces must come in index order; the two tahoma faces are
    // checked for glyphs alone.
    const char* fonts[] = {"font", "arialblack8", "arialblack10", "arialblack18",
                           "arialblack52", "arialblack12", "tahoma10", "tahoma10b"};
    int previous = -1;
    for (const char* name : fonts) {
        int image = preload.Find(std::string(name) + ".image");
        ASSERT_GE(image, 0) << name;
        auto xml = preload.Read(std::string(name) + ".xml");
        auto font = BitmapFont::Parse(std::string_view(reinterpret_cast<const char*>(xml.data()), xml.size()));
        ASSERT_TRUE(font) << name;
        // A character whose glyph is the same as '?''s counts as absent from the font.
        for (char32_t cp : {U'А', U'я', U'Ё', U'ё', U'№', U'"', U'0', U'Z'})
            EXPECT_NE(font->GlyphFor(cp), font->GlyphFor(U'?')) << name << " lacks " << unsigned(cp);
        if (std::string(name).rfind("arialblack", 0) == 0 || std::string(name) == "font") {
            // Strictly increasing Find indices, so arialblack12 must be stored after arialblack52,
            // not next to arialblack10.
            EXPECT_GT(image, previous) << "fonts must come in index order";
            previous = image;
        }
    }
}

// The dialogs' bold face is drawn smooth: its letters' edges carry partial
// coverage (its built-in one-bit bitmaps drew round letters jagged), while
// the regular face keeps its crisp bitmaps.
TEST(MediaArchives, TheBoldDialogFaceIsAntiAliased) {
    ArchiveReader preload(kData + "/preloading.dat");
    auto partial = [&](const char* name) {
        auto image = DecodeImage(preload.Read(preload.Find(std::string(name) + ".image")));
        EXPECT_TRUE(image) << name;
        int count = 0;
        // Partial coverage means alpha strictly between 20 and 235: the bold face needs more than
        // 500 such pixels, the regular face none.
        if (image)
            for (std::size_t i = 3; i < image->rgba.size(); i += 4) count += image->rgba[i] > 20 && image->rgba[i] < 235;
        return count;
    };
    EXPECT_GT(partial("tahoma10b"), 500);
    EXPECT_EQ(partial("tahoma10"), 0);
}

TEST(MediaArchives, FortyCursorsWithHotSpots) {
    ArchiveReader cursors(kData + "/cursors.dat");
    std::vector<int> numbers;
    for (int n = 1; n <= 6; ++n) numbers.push_back(n);
    for (int n = 10; n <= 13; ++n) numbers.push_back(n);
    // 6 + 4 + 30 = 40 numbers; 7 to 9 and 14 to 19 are not looked for.
    for (int n = 20; n <= 49; ++n) numbers.push_back(n);
    ASSERT_EQ(numbers.size(), 40u);
    for (int n : numbers) {
        // Cursor records are keyed by their number plus ".c", e.g. "23.c".
        int index = cursors.Find(std::to_string(n) + ".c");
        ASSERT_GE(index, 0) << "cursor " << n;
        // Only that DecodeCursor returns a truthy result is checked here.
        EXPECT_TRUE(DecodeCursor(cursors.Read(index))) << "cursor " << n;
    }
}

}  // namespace
