// Input a hostile user controls: file names and texts from the profile
// files, and what sits on disk where a settings or profile file should be.
#include "platform/RegularFile.h"
#include "platform/Text1251.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

using namespace zelgara;
namespace fs = std::filesystem;

namespace {

// For each refused sequence NextCodepoint returns U+FFFD and moves on by one byte only, and
// Utf8ToCp1251 lets no '/' or NUL through.
TEST(Utf8Decoder, RefusesOverlongFormsSurrogatesAndOutOfRangeCodePoints) {
    struct Case {
        const char* bytes;
        const char* why;
    };
    const Case refused[] = {
        {"\xC0\x80", "overlong NUL"},
        {"\xC0\xAF", "overlong '/'"},
        {"\xC1\xBF", "overlong DEL"},
        {"\xE0\x80\xAF", "overlong '/' in three bytes"},
        {"\xE0\x9F\xBF", "overlong U+07FF"},
        {"\xF0\x80\x80\xAF", "overlong '/' in four bytes"},
        {"\xF0\x8F\xBF\xBF", "overlong U+FFFF"},
        {"\xED\xA0\x80", "surrogate D800"},
        {"\xED\xBF\xBF", "surrogate DFFF"},
        {"\xF4\x90\x80\x80", "past U+10FFFF"},
        {"\xF7\xBF\xBF\xBF", "far past U+10FFFF"},
    };
    for (const Case& c : refused) {
        const std::string s = c.bytes;
        std::size_t pos = 0;
        EXPECT_EQ(NextCodepoint(s, pos), char32_t(0xFFFD)) << c.why;
        EXPECT_EQ(pos, 1u) << c.why << ": one byte at a time";
        // No spelling of '/' or NUL survives into the single-byte text.
        const std::string encoded = Utf8ToCp1251(s);
        EXPECT_EQ(encoded.find('/'), std::string::npos) << c.why;
        EXPECT_EQ(encoded.find('\0'), std::string::npos) << c.why;
    }
    // The shortest forms at each length's edges still decode.
    const std::pair<const char*, char32_t> kept[] = {
        {"\xC2\x80", 0x80},       {"\xDF\xBF", 0x7FF},      {"\xE0\xA0\x80", 0x800},
        {"\xED\x9F\xBF", 0xD7FF}, {"\xEE\x80\x80", 0xE000}, {"\xEF\xBF\xBD", 0xFFFD},
        {"\xF0\x90\x80\x80", 0x10000}, {"\xF4\x8F\xBF\xBF", 0x10FFFF}, {"Ж", U'Ж'},
    };
    // Valid shortest forms at the edges of each length decode whole, leaving pos at the end.
    for (auto [bytes, cp] : kept) {
        const std::string s = bytes;
        std::size_t pos = 0;
        EXPECT_EQ(NextCodepoint(s, pos), cp) << std::hex << std::uint32_t(cp);
        EXPECT_EQ(pos, s.size());
    }
}

// PlayerSavePath gives "save/<name>.sav" or nothing. It refuses empty names, "." and "..", both
// kinds of separator, absolute paths, control characters, an embedded NUL, overlong forms, letters
// with no single-byte form and bytes that are not UTF-8. Dots and '?' elsewhere in a name are
// kept.
TEST(PlayerSavePath, ANameNeverLeavesTheSaveFolder) {
    const std::string refused[] = {
        "",  "..", ".", "../../outside", "a/b", "..\\..\\outside", "/etc/passwd",
        std::string("Вася") + std::string(1, '\0') + "x", "tab\there", "line\nbreak", "\x7F",
        "\xC0\x80", "\xC0\xAF..\xC0\xAF", "\xC0\xAE\xC0\xAE",  // overlong NUL, '/', '.'
        "日本",  // no single-byte form: would be saved as "??"
        "\xFF", // not UTF-8
    };
    for (const std::string& name : refused)
        EXPECT_FALSE(PlayerSavePath(name).has_value()) << "name \"" << name << "\" (" << name.size() << " bytes)";

    EXPECT_EQ(PlayerSavePath("Тестер"), std::optional<std::string>("save/Тестер.sav"));
    EXPECT_EQ(PlayerSavePath("...и т.д.?"), std::optional<std::string>("save/...и т.д.?.sav"));
    EXPECT_EQ(PlayerSavePath(".hidden"), std::optional<std::string>("save/.hidden.sav"));
}

// Each test gets its own temporary folder, named from the process id and test name, cleared before
// use and removed afterwards.
class SpecialFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zelgara-special-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// Covers a FIFO with no writer, a folder, a socket, a missing path and /dev/zero, through
// IsRegularFile, ReadRegularFile and OpenRegularFile.
TEST_F(SpecialFiles, OnlyRegularFilesAreOpenedAndNothingBlocks) {
    { std::ofstream(Path("plain")) << "abc"; }
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directory(Path("folder"));
    fs::create_symlink(Path("plain"), Path("link-to-plain"));
    fs::create_symlink(Path("fifo"), Path("link-to-fifo"));
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = Path("socket");
    // sun_path has a fixed size; addr is zeroed, so a shorter path keeps its terminating NUL.
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::copy(sockPath.begin(), sockPath.end(), addr.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    // A FIFO with no writer blocks a plain open() for ever: run the checks
    // on another thread and give up waiting rather than hang the tests.
    auto checks = std::async(std::launch::async, [&] {
        for (const char* name : {"fifo", "link-to-fifo", "folder", "socket", "missing"}) {
            EXPECT_FALSE(IsRegularFile(Path(name))) << name;
            EXPECT_FALSE(ReadRegularFile(Path(name), 100).has_value()) << name;
            std::FILE* f = OpenRegularFile(Path(name));
            EXPECT_EQ(f, nullptr) << name;
            if (f) std::fclose(f);
        }
        EXPECT_FALSE(ReadRegularFile("/dev/zero", 100).has_value());
        // The player's files are never read through a link; media may be.
        EXPECT_TRUE(IsRegularFile(Path("plain")));
        // IsRegularFile and ReadRegularFile refuse a link even to a plain file, while
        // OpenRegularFile follows it, as the loop below shows.
        EXPECT_FALSE(IsRegularFile(Path("link-to-plain")));
        EXPECT_EQ(ReadRegularFile(Path("plain"), 100), std::optional(std::vector<std::uint8_t>{'a', 'b', 'c'}));
        // The second argument caps the bytes read: 2 gives just "ab".
        EXPECT_EQ(ReadRegularFile(Path("plain"), 2), std::optional(std::vector<std::uint8_t>{'a', 'b'}));
        EXPECT_FALSE(ReadRegularFile(Path("link-to-plain"), 100).has_value());
        for (const char* name : {"plain", "link-to-plain"}) {
            std::FILE* f = OpenRegularFile(Path(name));
            ASSERT_NE(f, nullptr) << name;
            EXPECT_EQ(std::fgetc(f), 'a');
            std::fclose(f);
        }
    });
    // If the checks have not finished after 10 seconds, opening the FIFO for writing without
    // blocking lets a reader stuck in open() go on.
    const auto status = checks.wait_for(std::chrono::seconds(10));
    if (status != std::future_status::ready) {
        // Release the blocked reader so that the test ends and reports.
        int writer = ::open(Path("fifo").c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    EXPECT_EQ(status, std::future_status::ready) << "opening a special file blocked";
    // Waits for the checks to finish and rethrows anything they threw.
    checks.get();
    ::close(sock);
}

}  // namespace
