#include "platform/Folders.h"
#include "platform/sdl/SdlPlatform.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace zelgara;
namespace fs = std::filesystem;

namespace {

// A fake installation: <root>/prefix/bin holds the program, and the archives
// may sit in prefix/share/zelgara, in prefix/bin/data, or elsewhere.
class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("zelgara-folders-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(Bin());
    }
    void TearDown() override {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(root_);
    }

    fs::path Bin() const { return root_ / "prefix/bin"; }
    fs::path Share() const { return root_ / "prefix/share/zelgara"; }
    fs::path BuildData() const { return Bin() / "data"; }

    static void PutArchives(const fs::path& folder) {
        fs::create_directories(folder);
        std::ofstream(folder / "preloading.dat") << "archive";
    }
    static std::string Slash(const fs::path& p) { return p.string() + "/"; }

    fs::path root_;
};

TEST_F(FoldersTest, DataFolderLookupOrder) {
    const std::string program = Slash(Bin());
    const std::string rel = "../share/zelgara";

    // Nothing installed: data/ beside the program, even when it is missing,
    // so that the error names the folder a developer expects.
    EXPECT_EQ(FindDataFolder(program, nullptr, rel), Slash(BuildData()));

    // The build tree.
    PutArchives(BuildData());
    EXPECT_EQ(FindDataFolder(program, nullptr, rel), Slash(BuildData()));

    // An installation wins over a stray data/ beside the program.
    PutArchives(Share());
    EXPECT_EQ(FindDataFolder(program, nullptr, rel), Slash(Share()));
    // The program folder may come with or without its separator.
    EXPECT_EQ(FindDataFolder(Bin().string(), nullptr, rel), Slash(Share()));

    // The environment overrides both, taken as given; an empty value is unset.
    EXPECT_EQ(FindDataFolder(program, "/opt/zelgara-media", rel), "/opt/zelgara-media/");
    EXPECT_EQ(FindDataFolder(program, "/opt/zelgara-media/", rel), "/opt/zelgara-media/");
    EXPECT_EQ(FindDataFolder(program, "", rel), Slash(Share()));

    // A share folder without archives (a half-removed install) is skipped.
    fs::remove(Share() / "preloading.dat");
    EXPECT_EQ(FindDataFolder(program, nullptr, rel), Slash(BuildData()));
}

TEST_F(FoldersTest, RelocatedPrefixFindsItsOwnShare) {
    PutArchives(Share());
    fs::rename(root_ / "prefix", root_ / "moved");
    EXPECT_EQ(FindDataFolder(Slash(root_ / "moved/bin"), nullptr, "../share/zelgara"),
              Slash(root_ / "moved/share/zelgara"));
    // A layout with the programs deeper (bin/games) is described by its
    // relative path alone.
    fs::create_directories(root_ / "moved/lib/games");
    EXPECT_EQ(FindDataFolder(Slash(root_ / "moved/lib/games"), nullptr, "../../share/zelgara"),
              Slash(root_ / "moved/share/zelgara"));
}

TEST_F(FoldersTest, InstalledRelativePathLeadsFromBinToShare) {
    // The build's configured path (default GNU layout in these tests' builds).
    const std::string rel = InstalledDataRelative();
    ASSERT_FALSE(rel.empty());
    EXPECT_NE(rel.front(), '/') << "must be relative so that a moved prefix works";
    PutArchives(Share());
    if (rel == "../share/zelgara") {
        EXPECT_EQ(FindDataFolder(Slash(Bin()), nullptr, rel), Slash(Share()));
    }
}

TEST(PlayerFolder, FollowsXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/data/me", "/home/me", "/data/me/zelgara"},
        {"/data/me/", "/home/me", "/data/me/zelgara"},
        {nullptr, "/home/me", "/home/me/.local/share/zelgara"},
        {"", "/home/me", "/home/me/.local/share/zelgara"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {"relative/data", "/home/me", "/home/me/.local/share/zelgara"},
        {"/data/me", nullptr, "/data/me/zelgara"},
        // No absolute base at all: the caller must decide.
        {nullptr, nullptr, ""},
        {"relative", "also/relative", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fs::path(PlayerFolder(c.xdg, c.home)).lexically_normal().string(),
                  c.expected.empty() ? "" : fs::path(c.expected).lexically_normal().string())
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
}

TEST_F(FoldersTest, EnterFolderCreatesItAndMovesThere) {
    const fs::path player = root_ / "home/.local/share/zelgara";
    std::string error;
    ASSERT_TRUE(EnterFolder(player.string(), error)) << error;
    EXPECT_TRUE(fs::is_directory(player));
    EXPECT_EQ(fs::current_path(), fs::canonical(player));
    // Entering it again keeps what is there.
    std::ofstream("settings.opt") << "kept";
    ASSERT_TRUE(EnterFolder(player.string(), error)) << error;
    EXPECT_TRUE(fs::exists(player / "settings.opt"));
}

TEST_F(FoldersTest, EnterFolderReportsWhatBlocksIt) {
    std::ofstream(root_ / "a-file") << "not a folder";
    const fs::path before = fs::current_path();
    std::string error;
    EXPECT_FALSE(EnterFolder((root_ / "a-file/zelgara").string(), error));
    EXPECT_NE(error.find("a-file"), std::string::npos) << error;
    EXPECT_EQ(fs::current_path(), before);
}

// The game looks its archives up before it moves into the player's folder;
// a relative ZELGARA_DATA must keep meaning the folder the caller named.
TEST_F(FoldersTest, ProgramDataFolderIsAbsolute) {
    const char* old = std::getenv("ZELGARA_DATA");
    const std::string saved = old ? old : "";
    fs::current_path(root_);
    setenv("ZELGARA_DATA", "media", 1);
    const std::string found = ProgramDataFolder();
    if (old) setenv("ZELGARA_DATA", saved.c_str(), 1);
    else unsetenv("ZELGARA_DATA");
    EXPECT_EQ(fs::path(found).lexically_normal(), (fs::canonical(root_) / "media/").lexically_normal());
    EXPECT_EQ(SdlPlatform(found).DataFolder(), found);
    EXPECT_EQ(SdlPlatform("/x/y").DataFolder(), "/x/y/");
}

}  // namespace
