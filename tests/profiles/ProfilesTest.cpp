// The player names and the profile files: the rules that keep a name from
// ever becoming a path, the list and current-player codecs, and writes that
// are whole or not at all.
#include "platform/RegularFile.h"
#include "platform/Text1251.h"
#include "profiles/PlayerNames.h"
#include "profiles/ProfileFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace zelgara;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PlayerNames, SameProfileIgnoresCaseInEveryAlphabetOfTheCodePage) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Игрок", "игрок", true},
        {"ЁЖИК", "ёжик", true},
        {"Ґанна Ўля Єва Її", "ґанна ўля єва її", true},
        {"Ivan", "IVAN", true},
        {"Вася", " Вася ", true},                       // spaces around do not count
        {"Вася", "Васи", false},
        {"Е", "Ё", false},                              // different letters, not cases
        {"ВасяВасяВасяВас1", "васяВасяВасяВас2", true},  // one save file: the first 15 characters
        {"ВасяВасяВасяВа1", "ВасяВасяВасяВа2", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SameProfile(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(PlayerNames, TrimAndProfileNameCountCharactersNotBytes) {
    EXPECT_EQ(TrimName("  \t Маша\xC2\xA0 "), "Маша");  // the no-break space too
    EXPECT_EQ(TrimName("   "), "");
    EXPECT_EQ(TrimName("Анна Мария"), "Анна Мария");
    EXPECT_EQ(ProfileName("ЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩ"), "ЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩ");
    EXPECT_EQ(ProfileName("Дедушка Фёдор и внуки"), "Дедушка Фёдор и");
    EXPECT_EQ(ProfileName("Дедушка Фёдор  и"), "Дедушка Фёдор");  // no space left at the cut
}

// Names a hostile user might type: none may name a file outside the save
// folder; the ones that are accepted name exactly one file inside it.
TEST(PlayerNames, HostileNamesNeverLeaveTheSaveFolder) {
    struct Case {
        std::string name;
        NameVerdict verdict;
        const char* saveFile;  // for accepted names
    };
    const Case cases[] = {
        {"../x", NameVerdict::Unusable, nullptr},
        {"a/b", NameVerdict::Unusable, nullptr},
        {"a\\b", NameVerdict::Unusable, nullptr},
        {std::string("Вася\0x", 7), NameVerdict::Unusable, nullptr},
        {"..", NameVerdict::Unusable, nullptr},
        {".", NameVerdict::Unusable, nullptr},
        {"abc\ndef", NameVerdict::Unusable, nullptr},
        {"名前", NameVerdict::Unusable, nullptr},  // no single-byte form
        {"abcdefghijklmno/../../x", NameVerdict::Unusable, nullptr},
        {"..             x", NameVerdict::Unusable, nullptr},  // its first 15 characters are ".."
        {std::string(40, 'a'), NameVerdict::Accepted, "save/aaaaaaaaaaaaaaa.sav"},
        {"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", NameVerdict::Accepted, "save/ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ.sav"},
        {"...", NameVerdict::Accepted, "save/....sav"},
        {"", NameVerdict::Empty, nullptr},
        {"    ", NameVerdict::Empty, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckNewName({}, c.name), c.verdict) << c.name;
        const auto path = PlayerSavePath(ProfileName(c.name));
        if (c.saveFile) {
            ASSERT_TRUE(path.has_value()) << c.name;
            EXPECT_EQ(*path, c.saveFile);
        }
    }
}

// The edit box refuses, as typed, exactly the characters that would make a
// name unusable: a character a name can hold keeps a name usable, any
// other makes it unusable.
TEST(PlayerNames, ANameCharacterIsOneAUsableNameCanHold) {
    const char32_t cases[] = {U'a', U'Z', U'7', U' ', U'.', U'?', U'-', U'Ё', U'я', U'Ї', U'№', U'«', U'€',
                              U'ü', U'ұ', U'ß', U'/', U'\\', U'\t', 0x7F, U'😀'};
    for (char32_t c : cases) {
        std::string name = "Ab";
        AppendUtf8(name, c);
        name += "c";
        EXPECT_EQ(IsNameCharacter(c), IsUsableName(name)) << name;
    }
    EXPECT_TRUE(IsNameCharacter(U'Ж'));
    EXPECT_FALSE(IsNameCharacter(U'ü'));
    EXPECT_FALSE(IsNameCharacter(U'/'));
}

TEST(PlayerNames, ANameTakenInAnotherSpellingIsRefused) {
    const std::vector<std::string> list = {"Игрок", "ВасяВасяВасяВас1"};
    EXPECT_EQ(CheckNewName(list, "игрок"), NameVerdict::Taken);
    EXPECT_EQ(CheckNewName(list, "ИГРОК"), NameVerdict::Taken);
    EXPECT_EQ(CheckNewName(list, "васяВасяВасяВас2"), NameVerdict::Taken);  // the same save file
    EXPECT_EQ(CheckNewName(list, "Игрок 2"), NameVerdict::Accepted);
}

TEST(ProfileFiles, PlayerListIsCrLfWindows1251AndReadsBackAsASetOfProfiles) {
    EXPECT_EQ(EncodePlayerList({"Игрок", "Ivan"}), Bytes("\xC8\xE3\xF0\xEE\xEA\r\nIvan\r\n"));
    EXPECT_TRUE(EncodePlayerList({}).empty());
    // LF alone, blank and space-only lines, a second spelling of a profile,
    // names that could be paths, and no end of line at the end.
    const auto names = DecodePlayerList(
        Bytes("\xC8\xE3\xF0\xEE\xEA\r\n\n   \r\n  Ivan \n\xE8\xE3\xF0\xEE\xEA\r\n../x\r\na/b\r\n\xCC\xE0\xF8\xE0"));
    EXPECT_EQ(names, (std::vector<std::string>{"Игрок", "Ivan", "Маша"}));
    const std::string longName(300, 'z');
    EXPECT_EQ(DecodePlayerList(Bytes(longName + "\r\n")), std::vector<std::string>{std::string(255, 'z')});
}

TEST(ProfileFiles, CurrentPlayerIsTheFirstLineCutTo15Characters) {
    struct Case {
        std::string bytes;
        const char* name;
    };
    const Case cases[] = {
        {"\xC8\xE3\xF0\xEE\xEA\r\n", "Игрок"},
        {"\xC8\xE3\xF0\xEE\xEA", "Игрок"},
        {"", ""},
        {"\r\nsecond\r\n", ""},
        {"abcdefghijklmnopqrst\r\n", "abcdefghijklmno"},
        {"../../outside\r\n", ""},
        {std::string("\xC2\xE0\xF1\xFF\0x\r\n", 8), ""},
        {"..\r\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeCurrentPlayer(Bytes(c.bytes)), c.name) << c.bytes;
    EXPECT_EQ(EncodeCurrentPlayer("Игрок"), Bytes("\xC8\xE3\xF0\xEE\xEA\r\n"));
    EXPECT_TRUE(EncodeCurrentPlayer("").empty());
}

// Each test in a fresh working folder, as the game's.
class ProfileFilesOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = fs::temp_directory_path() /
                ("zelgara-profiles-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home_);
        fs::create_directories(home_ / "home");
        previous_ = fs::current_path();
        fs::current_path(home_ / "home");
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(home_);
    }
    fs::path home_, previous_;
};

TEST_F(ProfileFilesOnDisk, MissingFilesAreMadeEmptyAndExistingOnesKept) {
    ASSERT_TRUE(PrepareProfileFiles());
    EXPECT_TRUE(fs::is_directory("save"));
    EXPECT_EQ(fs::file_size("save/players.lst"), 0u);
    EXPECT_EQ(fs::file_size("save/default"), 0u);
    ASSERT_TRUE(WritePlayerList({"Маша"}));
    ASSERT_TRUE(WriteCurrentPlayer("Маша"));
    ASSERT_TRUE(PrepareProfileFiles());
    EXPECT_EQ(ReadPlayerList(), std::vector<std::string>{"Маша"});
    EXPECT_EQ(ReadCurrentPlayer(), "Маша");
    EXPECT_EQ(FileText("save/default"), "\xCC\xE0\xF8\xE0\r\n");
    // Nothing but the two files is left in the folder (no temporary files).
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("save")) ++entries;
    EXPECT_EQ(entries, 2);
}

TEST_F(ProfileFilesOnDisk, UnreadableFilesAreReportedNotTakenForEmpty) {
    ASSERT_TRUE(PrepareProfileFiles());
    fs::remove("save/players.lst");
    fs::create_directory("save/players.lst");  // a folder where the list should be
    EXPECT_FALSE(ReadPlayerList().has_value());
    EXPECT_FALSE(WritePlayerList({"Маша"}));
    EXPECT_TRUE(fs::is_directory("save/players.lst"));
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    EXPECT_FALSE(WriteFileAtomically("fifo", Bytes("x")));  // a FIFO is left alone, nothing blocks
    EXPECT_TRUE(fs::is_fifo("fifo"));
}

TEST_F(ProfileFilesOnDisk, AtomicWriteGoesThroughNoPlantedLink) {
    fs::create_directories("save");
    std::ofstream(home_ / "victim") << "precious";
    fs::create_symlink(home_ / "victim", "save/default.tmp");
    ASSERT_TRUE(WriteCurrentPlayer("Маша"));
    EXPECT_EQ(FileText(home_ / "victim"), "precious");
    EXPECT_EQ(FileText("save/default"), "\xCC\xE0\xF8\xE0\r\n");
    EXPECT_FALSE(fs::exists("save/default.tmp"));
}

TEST_F(ProfileFilesOnDisk, SomethingLeftAtTheTemporaryNameStopsNoSave) {
    ASSERT_TRUE(WriteFileAtomically("settings.opt", Bytes("\x01\x02\x01")));
    // A folder with something in it holds the temporary name: another name
    // is taken, and the folder is left as it was.
    fs::create_directories("settings.opt.tmp/inside");
    for (const char* bytes : {"\x05\x06\x00", "\x07\x08\x01"}) {
        ASSERT_TRUE(WriteFileAtomically("settings.opt", Bytes(bytes)));
        EXPECT_EQ(FileText("settings.opt"), bytes);
    }
    EXPECT_TRUE(fs::is_directory("settings.opt.tmp/inside"));
    // An empty folder there is simply cleared away.
    fs::create_directories("save/default.tmp");
    ASSERT_TRUE(WriteCurrentPlayer("Маша"));
    EXPECT_FALSE(fs::exists("save/default.tmp"));
}

TEST_F(ProfileFilesOnDisk, NoLinkInTheHomeLeadsAFileElsewhere) {
    // The save folder itself a link to a folder outside the home: nothing is
    // read from it or written into it.
    const fs::path outside = home_ / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "players.lst") << "Чужой\r\n";
    fs::create_directory_symlink(outside, "save");
    EXPECT_FALSE(ReadPlayerList().has_value());
    EXPECT_FALSE(WritePlayerList({"Маша"}));
    EXPECT_FALSE(WriteCurrentPlayer("Маша"));
    EXPECT_FALSE(WriteFileAtomically("save/\xCC\xE0\xF8\xE0.sav", Bytes("x")));
    EXPECT_FALSE(WriteFileAtomically("save/../outside.sav", Bytes("x")));
    EXPECT_EQ(FileText(outside / "players.lst"), "Чужой\r\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(outside)) ++entries;
    EXPECT_EQ(entries, 1);

    // Files that are links are neither read nor written through: a write
    // replaces the link with the game's own file.
    fs::remove("save");
    fs::create_directories("save");
    std::ofstream(outside / "settings") << "\x05\x05\x01";
    fs::create_symlink(outside / "settings", "settings.opt");
    fs::create_symlink(outside / "players.lst", "save/players.lst");
    EXPECT_FALSE(ReadRegularFile("settings.opt", 3).has_value());
    EXPECT_FALSE(ReadPlayerList().has_value());
    ASSERT_TRUE(WritePlayerList({"Маша"}));
    EXPECT_FALSE(fs::is_symlink("save/players.lst"));
    EXPECT_EQ(ReadPlayerList(), std::vector<std::string>{"Маша"});
    EXPECT_EQ(FileText(outside / "players.lst"), "Чужой\r\n");
}

TEST_F(ProfileFilesOnDisk, DeletingAProfilesSaveTakesOnlyItsOwnFile) {
    fs::create_directories("save");
    // The save, its backup and temporary files, under today's UTF-8 name and
    // the single-byte name of older builds.
    std::ofstream("save/\xCC\xE0\xF8\xE0.sav") << "SAVE";
    std::ofstream("save/\xCC\xE0\xF8\xE0.sav.tmp") << "HALF";
    std::ofstream("save/Маша.sav") << "SAVE";
    std::ofstream("save/Маша.sav.bak") << "OLDER";
    std::ofstream("save/\xC2\xE0\xF1\xFF.sav") << "OTHER";
    std::ofstream("save/Вася.sav") << "OTHER";
    EXPECT_TRUE(DeleteSavedGame("Маша"));
    for (const char* gone : {"save/\xCC\xE0\xF8\xE0.sav", "save/\xCC\xE0\xF8\xE0.sav.tmp", "save/Маша.sav", "save/Маша.sav.bak"})
        EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_TRUE(fs::exists("save/\xC2\xE0\xF1\xFF.sav"));
    EXPECT_TRUE(fs::exists("save/Вася.sav"));
    EXPECT_TRUE(DeleteSavedGame("Маша"));  // nothing left to delete is fine
    std::ofstream("victim.sav") << "NOT A PROFILE'S";  // what "save/../victim.sav" would reach
    EXPECT_TRUE(DeleteSavedGame("../victim"));
    EXPECT_TRUE(fs::exists("victim.sav"));
}

}  // namespace

namespace {

TEST_F(ProfileFilesOnDisk, WritingTheListKeepsEveryLineItDidNotShow) {
    fs::create_directories("save");
    // A second spelling, a name sharing a profile's first 15 characters, a
    // line that cannot be a profile: left out of the list, kept in the file.
    std::ofstream("save/players.lst", std::ios::binary)
        << "\xC8\xE3\xF0\xEE\xEA\r\n\xE8\xE3\xF0\xEE\xEA\r\nabcdefghijklmnoX\r\nabcdefghijklmnoY\r\n../x\r\nIvan\r\n";
    const auto names = ReadPlayerList();
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"Игрок", "abcdefghijklmnoX", "Ivan"}));
    ASSERT_TRUE(WritePlayerList({"Игрок", "abcdefghijklmnoX", "Ivan", "Маша"}));
    EXPECT_EQ(FileText("save/players.lst"),
              "\xC8\xE3\xF0\xEE\xEA\r\nabcdefghijklmnoX\r\nIvan\r\n\xCC\xE0\xF8\xE0\r\n"
              "\xE8\xE3\xF0\xEE\xEA\r\nabcdefghijklmnoY\r\n../x\r\n");
    // Deleting a profile takes its other spellings along; the rest stays.
    ASSERT_TRUE(WritePlayerList({"abcdefghijklmnoX", "Маша"}));
    EXPECT_EQ(FileText("save/players.lst"), "abcdefghijklmnoX\r\n\xCC\xE0\xF8\xE0\r\nabcdefghijklmnoY\r\n../x\r\n");
}

TEST_F(ProfileFilesOnDisk, AListBeyondWhatIsReadKeepsItsTailAndNoHalfName) {
    fs::create_directories("save");
    std::string big;
    for (int i = 0; big.size() < kMaxPlayerListBytes - 3; ++i) big += "x" + std::to_string(i) + "\r\n";
    big.resize(kMaxPlayerListBytes - 3);
    big += "\r\nLongNameAcrossTheLimit\r\nLast\r\n";
    std::ofstream("save/players.lst", std::ios::binary) << big;
    const auto names = ReadPlayerList();
    ASSERT_TRUE(names);
    for (const std::string& n : *names) EXPECT_NE(n.rfind("Lo", 0), 0u) << "a name cut at the limit: " << n;
    ASSERT_TRUE(WritePlayerList(*names));
    const std::string after = FileText("save/players.lst");
    EXPECT_NE(after.find("\r\nLongNameAcrossTheLimit\r\nLast\r\n"), std::string::npos);
}

TEST_F(ProfileFilesOnDisk, ACurrentPlayerMissingFromTheListIsListedAgain) {
    ASSERT_TRUE(PrepareProfileFiles());
    ASSERT_TRUE(WritePlayerList({"Ivan"}));
    // The program stopped after the current player was written, before the list.
    ASSERT_TRUE(WriteCurrentPlayer("Маша"));
    ASSERT_TRUE(ListCurrentPlayer(*ReadCurrentPlayer()));
    EXPECT_EQ(ReadPlayerList(), (std::vector<std::string>{"Ivan", "Маша"}));
    ASSERT_TRUE(ListCurrentPlayer("маша"));  // listed already, in any case
    EXPECT_EQ(ReadPlayerList()->size(), 2u);
}

}  // namespace
