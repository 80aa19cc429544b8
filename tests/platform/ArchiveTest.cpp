#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

using namespace zelgara;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zelgara-archive-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        path_ = (dir_ / "test.dat").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void WriteSample() {
        ArchiveWriter w;
        w.Add("main_bg.image", RecordType::Image, Bytes(std::string(5000, 'x') + "tail"));
        w.Add("font.xml", RecordType::FontDescriptor, Bytes("<font/>"));
        w.Add("empty.bin", RecordType::Data, {});
        w.Save(path_);
    }

    std::vector<char> ReadFile() {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteFile(const std::vector<char>& bytes) {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(ArchiveTest, RoundTripKeepsKeysTypesAndBytes) {
    WriteSample();
    ArchiveReader r(path_);
    ASSERT_EQ(r.Count(), 3);
    EXPECT_EQ(r.Key(0), "main_bg.image");
    EXPECT_EQ(r.Type(0), RecordType::Image);
    EXPECT_EQ(r.Type(1), RecordType::FontDescriptor);
    EXPECT_EQ(r.Read(0), Bytes(std::string(5000, 'x') + "tail"));
    EXPECT_EQ(r.Read("FONT.XML"), Bytes("<font/>"));  // keys match case-insensitively
    EXPECT_TRUE(r.Read("empty.bin").empty());
    EXPECT_EQ(r.Find("missing.image"), -1);
}

TEST_F(ArchiveTest, MissingRecordAndBadIndexNameTheArchive) {
    WriteSample();
    ArchiveReader r(path_);
    try {
        r.Read("nothere.image");
        FAIL() << "no error for a missing key";
    } catch (const ArchiveError& e) {
        EXPECT_NE(std::string(e.what()).find("nothere.image"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find(path_), std::string::npos);
    }
    EXPECT_THROW(r.Read(3), ArchiveError);
    EXPECT_THROW(r.Read(-1), ArchiveError);
    EXPECT_EQ(r.Key(7), "");
}

TEST_F(ArchiveTest, MissingFileNamesTheFile) {
    try {
        ArchiveReader r((dir_ / "nope.dat").string());
        FAIL();
    } catch (const ArchiveError& e) {
        EXPECT_NE(std::string(e.what()).find("nope.dat"), std::string::npos);
    }
}

// Each way of damaging a good archive must be refused when it opens, with
// the file named, and never read out of bounds (the sanitizer build checks).
TEST_F(ArchiveTest, DamagedArchivesAreRefusedAtOpen) {
    struct Case {
        const char* what;
        std::function<void(std::vector<char>&)> damage;
    };
    const Case cases[] = {
        {"empty file", [](auto& b) { b.clear(); }},
        {"short header", [](auto& b) { b.resize(10); }},
        {"wrong magic", [](auto& b) { b[0] = 'X'; }},
        {"table cut short", [](auto& b) { b.resize(30); }},
        {"table byte flipped", [](auto& b) { b[25] ^= 0x40; }},
        {"huge record count", [](auto& b) { b[8] = b[9] = b[10] = char(0xFF); }},
        {"huge table size", [](auto& b) { b[15] = char(0x7F); }},
        {"data cut off", [](auto& b) { b.resize(b.size() - 20); }},
    };
    for (const Case& c : cases) {
        WriteSample();
        auto bytes = ReadFile();
        c.damage(bytes);
        WriteFile(bytes);
        try {
            ArchiveReader r(path_);
            ADD_FAILURE() << c.what << ": opened";
        } catch (const ArchiveError& e) {
            EXPECT_NE(std::string(e.what()).find(path_), std::string::npos) << c.what;
        }
    }
}

TEST_F(ArchiveTest, DamagedRecordDataIsReportedByRecord) {
    WriteSample();
    auto bytes = ReadFile();
    // The first record's compressed data starts right after the header (20
    // bytes) and the table, whose size the header gives.
    std::size_t tableSize = 0;
    for (int i = 3; i >= 0; --i) tableSize = tableSize << 8 | std::uint8_t(bytes[12 + i]);
    bytes[20 + tableSize + 6] ^= 0x5A;
    WriteFile(bytes);
    ArchiveReader r(path_);
    try {
        r.Read("main_bg.image");
        FAIL() << "damaged data was read";
    } catch (const ArchiveError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("main_bg.image"), std::string::npos);
        EXPECT_NE(msg.find(path_), std::string::npos);
    }
    EXPECT_EQ(r.Read("font.xml"), Bytes("<font/>"));  // the others still read
}

// Sounds come compressed already: they are kept as they are (their bytes
// appear in the file verbatim) and checked by their CRC-32; everything else
// is deflated. Damage to either kind is caught when the record is read.
TEST_F(ArchiveTest, SoundsAreKeptAsTheyAreAndStillChecked) {
    std::string mp3 = "ID3";
    for (int i = 0; i < 400; ++i) mp3 += char('a' + i * 7 % 26);
    ArchiveWriter w;
    w.Add("coin.mp3", RecordType::Sound, Bytes(mp3));
    w.Add("bg.image", RecordType::Image, Bytes(std::string(3000, 'z')));
    w.Save(path_);
    {
        ArchiveReader r(path_);
        EXPECT_FALSE(r.Deflated(0));
        EXPECT_TRUE(r.Deflated(1));
        EXPECT_EQ(r.Read("coin.mp3"), Bytes(mp3));
        EXPECT_EQ(r.Read("bg.image"), Bytes(std::string(3000, 'z')));
    }
    auto bytes = ReadFile();
    const std::string file(bytes.begin(), bytes.end());
    const auto at = file.find(mp3);
    ASSERT_NE(at, std::string::npos) << "the sound is not in the file as it is";
    bytes[at + 100] ^= 0x01;
    WriteFile(bytes);
    ArchiveReader r(path_);
    try {
        r.Read("coin.mp3");
        FAIL() << "a damaged sound was read";
    } catch (const ArchiveError& e) {
        EXPECT_NE(std::string(e.what()).find("coin.mp3"), std::string::npos);
    }
    EXPECT_EQ(r.Read("bg.image"), Bytes(std::string(3000, 'z')));
}

// A picture is read in two parts, header and pixels, each where it stays;
// a record too short for the header is told apart from a damaged one.
TEST_F(ArchiveTest, ReadSplitHandsOverTheHeadAndTheRest) {
    ArchiveWriter w;
    w.Add("a.image", RecordType::Image, Bytes("HEAD" + std::string(5000, 'p')));
    w.Add("b.image", RecordType::Image, Bytes("HE"));
    w.Add("c.image", RecordType::Image, Bytes("HEAD"));
    w.Save(path_);
    ArchiveReader r(path_);
    std::uint8_t head[4];
    PixelBytes rest;
    ASSERT_TRUE(r.ReadSplit(0, head, 4, rest));
    EXPECT_EQ(std::string(head, head + 4), "HEAD");
    EXPECT_EQ(std::string(rest.begin(), rest.end()), std::string(5000, 'p'));
    EXPECT_FALSE(r.ReadSplit(1, head, 4, rest));
    ASSERT_TRUE(r.ReadSplit(2, head, 4, rest));
    EXPECT_TRUE(rest.empty());
}

// A few kilobytes can claim to inflate to hundreds of megabytes: each kind
// of record has a ceiling, and a record above it is refused before anything
// is inflated, while the others of the archive still read.
TEST_F(ArchiveTest, RecordsLargerThanTheirKindAllowsAreRefused) {
    const std::uint64_t text = MaxRawSize(RecordType::FontDescriptor);
    EXPECT_EQ(MaxRawSize(RecordType::Image), 20 + 4096ull * 4096 * 4);
    EXPECT_EQ(MaxRawSize(RecordType::Effect), text);
    EXPECT_LE(text, 16u << 20);
    EXPECT_GE(MaxRawSize(RecordType::Sound), 16u << 20);
    EXPECT_LE(MaxRawSize(static_cast<RecordType>(77)), 16u << 20);

    ArchiveWriter w;
    w.Add("at-limit.xml", RecordType::FontDescriptor, std::vector<std::uint8_t>(text, ' '));
    w.Add("over.xml", RecordType::FontDescriptor, std::vector<std::uint8_t>(text + 1, ' '));
    w.Add("over.fx", RecordType::Effect, std::vector<std::uint8_t>(text + 1, ' '));
    w.Add("over.bin", RecordType::Data, std::vector<std::uint8_t>(MaxRawSize(RecordType::Data) + 1, 0));
    w.Add("small.image", RecordType::Image, Bytes("pixels"));
    w.Save(path_);

    ArchiveReader r(path_);
    EXPECT_EQ(r.Read("at-limit.xml").size(), text);
    for (const char* key : {"over.xml", "over.fx", "over.bin"}) {
        try {
            r.Read(key);
            ADD_FAILURE() << key << " was inflated";
        } catch (const ArchiveError& e) {
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(r.Read("small.image"), Bytes("pixels"));
}

// Something other than a regular file where an archive should be is refused
// at once: a FIFO would block start-up for ever, a folder reads as nothing.
TEST_F(ArchiveTest, OnlyRegularFilesOpen) {
    const std::string fifo = (dir_ / "fifo.dat").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto open = std::async(std::launch::async, [&] {
        for (const std::string& path : {fifo, dir_.string(), std::string("/dev/zero")}) {
            try {
                ArchiveReader r(path);
                ADD_FAILURE() << path << " opened";
            } catch (const ArchiveError& e) {
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
            }
        }
    });
    const auto status = open.wait_for(std::chrono::seconds(10));
    if (status != std::future_status::ready) {
        int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // release the blocked open
        if (writer >= 0) ::close(writer);
    }
    EXPECT_EQ(status, std::future_status::ready) << "opening a FIFO blocked";
    open.get();
}

TEST(RecordRef, SplitsArchiveAndTrimmedKey) {
    std::string archive, key;
    ASSERT_TRUE(SplitRecordRef("data\\preloading.dat | font.xml", archive, key));
    EXPECT_EQ(archive, "data\\preloading.dat");
    EXPECT_EQ(key, "font.xml");
    EXPECT_FALSE(SplitRecordRef("font.xml", archive, key));
}

}  // namespace
