// Every picture and sound the code names by a literal key is in the built
// archives: a typo or a forgotten piece of art would otherwise draw nothing
// or stay silent without a word.
#include "game/state/GameIds.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

using namespace zelgara;
namespace fs = std::filesystem;

namespace {

const std::string kData = ZELGARA_DATA_DIR;
const std::string kSource = ZELGARA_SOURCE_DIR;

struct Named {
    std::string key, file;
};

// String literals ending in one of the media extensions, in every source
// file under src/.
std::vector<Named> KeysInCode(const std::regex& pattern) {
    std::vector<Named> out;
    for (const auto& entry : fs::recursive_directory_iterator(kSource + "/src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        // A literal that ends a joined key ("reward" + n + "mini.image") is
        // only a piece of one.
        for (auto it = std::sregex_iterator(source.begin(), source.end(), pattern); it != std::sregex_iterator(); ++it)
            if (!(*it)[1].matched) out.push_back({(*it)[2].str(), fs::relative(entry.path(), kSource).string()});
    }
    return out;
}

bool InAny(const std::vector<std::unique_ptr<ArchiveReader>>& archives, const std::string& key) {
    for (const auto& a : archives)
        if (a->Find(key) >= 0) return true;
    return false;
}

TEST(CodeKeys, EveryImageTheCodeNamesIsBuilt) {
    std::vector<std::unique_ptr<ArchiveReader>> archives;
    for (const char* name : {"graphics", "preloading", "options"})
        archives.push_back(std::make_unique<ArchiveReader>(kData + "/" + name + ".dat"));
    const auto keys = KeysInCode(std::regex(R"re((\+\s*)?"([A-Za-z0-9_\-]+\.(?:image|frame|strip))")re"));
    ASSERT_GT(keys.size(), 20u);
    for (const Named& n : keys) EXPECT_TRUE(InAny(archives, n.key)) << n.key << " named in " << n.file;
}

TEST(CodeKeys, EverySoundTheCodeNamesIsBuilt) {
    ArchiveReader sounds(kData + "/sounds.dat");
    const auto keys = KeysInCode(std::regex(R"re((\+\s*)?"([A-Za-z0-9_\-]+\.mp3)")re"));
    ASSERT_GE(keys.size(), std::size(Sound::All));
    for (const Named& n : keys) EXPECT_GE(sounds.Find(n.key), 0) << n.key << " named in " << n.file;
    for (const char* key : Sound::All) EXPECT_GE(sounds.Find(key), 0) << key;
}

}  // namespace
