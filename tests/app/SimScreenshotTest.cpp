// The scenario tool's screenshot shows what the game draws: after start-up,
// the main menu's background.
#include "platform/Archive.h"
#include "platform/ImageData.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace zelgara;
namespace fs = std::filesystem;

namespace {

TEST(SimScreenshot, ShowsTheMenuBackground) {
    // A fixed folder under the temporary directory; anything left from an earlier run is removed
    // first.
    fs::path home = fs::temp_directory_path() / "zelgara-sim-screenshot";
    fs::remove_all(home);
    fs::create_directories(home);
    {
        // The nested block closes the stream, which flushes the script before the tool runs.
        std::ofstream script(home / "s.sim");
        script << "player Тест\nstart\nexpect GameScreen 3\nscreenshot shot.png\n";
    }
    // The dummy SDL video driver lets the tool run without a display. --home points the tool at
    // this folder, where the test then reads shot.png.
    std::string command = std::string("SDL_VIDEODRIVER=dummy \"") + ZELGARA_SIM + "\" --home \"" + home.string() +
                          "\" \"" + (home / "s.sim").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);

    int w = 0, h = 0, n = 0;
    // Four channels are requested, so each pixel is four bytes whatever the PNG holds, which
    // matches the indexing below.
    stbi_uc* shot = stbi_load((home / "shot.png").string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);

    // The expected picture is read straight from the preloading archive.
    ArchiveReader preload(std::string(ZELGARA_DATA_DIR) + "/preloading.dat");
    auto bg = DecodeImage(preload.Read("main_bg.image"));
    ASSERT_TRUE(bg);
    int matching = 0, samples = 0;
    // The grid has 21 rows by 25 columns, 525 samples in all, each compared on RGB within 2. The
    // background is indexed with the shot's width of 1024.
    for (int y = 5; y < 768; y += 37)
        for (int x = 3; x < 1024; x += 41) {
            ++samples;
            const stbi_uc* a = shot + (std::size_t(y) * 1024 + x) * 4;
            const std::uint8_t* b = &bg->rgba[(std::size_t(y) * 1024 + x) * 4];
            if (std::abs(a[0] - b[0]) <= 2 && std::abs(a[1] - b[1]) <= 2 && std::abs(a[2] - b[2]) <= 2) ++matching;
        }
    stbi_image_free(shot);
    // Nothing else is drawn over the menu background yet but what sits on it.
    EXPECT_GT(matching, samples * 9 / 10) << matching << " of " << samples;
    fs::remove_all(home);
}

}  // namespace
