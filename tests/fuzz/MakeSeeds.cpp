// Seed corpora for the fuzz targets, from our own built archives:
//   zelgara-fuzz-seeds DATA_DIR OUT_DIR
// writes OUT_DIR/{archive,image,font,effect,settings,profiles,mp3}/ (small records only,
// so that the fuzzers mutate inputs of a useful size).
#include "platform/Archive.h"
#include "platform/SettingsFile.h"
#include "platform/Text1251.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace zelgara;
namespace fs = std::filesystem;

namespace {

// Records larger than 64 KiB (65536 bytes) are skipped. This applies to each archive record, each
// sound and each whole archive copied to archive/.
constexpr std::size_t kMaxSeed = 64 * 1024;

// The parent directories are created first, so a seed can be written into a corpus directory that
// does not exist yet. An existing file of the same name is truncated and replaced.
void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Flattens a record key into a single file name by turning each '/' or '\\' into '_'. For example,
// "ui/btn.image" becomes "ui_btn.image", so a key never adds subdirectories under the corpus
// directory.
std::string FileName(std::string key) {
    for (char& c : key)
        if (c == '/' || c == '\\') c = '_';
    return key;
}

}  // namespace

// Returns 2 for a wrong argument count and 1 when any archive read throws. It returns 0 after
// writing everything.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zelgara-fuzz-seeds DATA_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path data = argv[1], out = argv[2];
    // Holds at most two records of each type, each under 8192 bytes; the count_if below enforces
    // this.
    ArchiveWriter mixed;  // the smallest records of each kind, in one archive
    // Only the type of each entry is used, to count how many records of that type the mixed
    // archive already holds.
    std::vector<std::pair<RecordType, std::size_t>> taken;
    int written = 0;
    try {
        for (const char* name : {"graphics", "preloading", "particles", "cursors", "options"}) {
            ArchiveReader archive((data / (std::string(name) + ".dat")).string());
            for (int i = 0; i < archive.Count(); ++i) {
                const RecordType type = archive.Type(i);
                std::vector<std::uint8_t> bytes = archive.Read(i);
                if (bytes.size() > kMaxSeed) continue;
                // Only images, cursors, font descriptors and effects become seeds; records of any
                // other type are skipped.
                const char* dir = type == RecordType::Image || type == RecordType::Cursor ? "image"
                                  : type == RecordType::FontDescriptor                     ? "font"
                                  : type == RecordType::Effect                             ? "effect"
                                                                                           : nullptr;
                if (!dir) continue;
                Write(out / dir / FileName(archive.Key(i)), bytes);
                ++written;
                // Takes the first two qualifying records of each type. A third small Image record
                // is still written to image/ but is not added to the mixed archive.
                const auto same = std::count_if(taken.begin(), taken.end(), [&](auto& t) { return t.first == type; });
                if (same < 2 && bytes.size() < 8192) {
                    mixed.Add(archive.Key(i), type, bytes);
                    taken.push_back({type, bytes.size()});
                }
            }
            // The archive file itself is copied as a seed only when the whole file fits the 64 KiB
            // limit.
            if (fs::file_size(archive.Path()) <= kMaxSeed) {
                fs::create_directories(out / "archive");
                fs::copy_file(archive.Path(), out / "archive" / (std::string(name) + ".dat"),
                              fs::copy_options::overwrite_existing);
            }
        }
        // The short sounds, for the MPEG audio length reader.
        ArchiveReader sounds((data / "sounds.dat").string());
        for (int i = 0; i < sounds.Count(); ++i) {
            const std::string& key = sounds.Key(i);
            // The match is case-sensitive and needs at least four characters, so only keys ending
            // in ".mp3" are taken.
            if (key.size() < 4 || key.compare(key.size() - 4, 4, ".mp3") != 0) continue;
            std::vector<std::uint8_t> bytes = sounds.Read(i);
            if (bytes.size() > kMaxSeed) continue;
            Write(out / "mp3" / FileName(key), bytes);
            ++written;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelgara-fuzz-seeds: %s\n", e.what());
        return 1;
    }
    // The directory is created again here because no archive may have been small enough for the
    // loop to create it.
    fs::create_directories(out / "archive");
    mixed.Save((out / "archive" / "mixed.dat").string());
    Write(out / "settings" / "default", SettingsFile::Encode(50, 85, true));
    Write(out / "settings" / "window", SettingsFile::Encode(0, 100, false));
    // A one-byte settings file, shorter than anything Encode produces.
    Write(out / "settings" / "short", {7});
    const std::string name = Utf8ToCp1251("Тестер\r\n");
    Write(out / "settings" / "profile", std::vector<std::uint8_t>(name.begin(), name.end()));
    // The hostile list has a parent-directory name, a slash, padded spaces, an upper-case repeat
    // of a name, a bare "\n" line end and an empty line.
    for (const auto& [file, text] : {std::pair<const char*, const char*>{"list", "Игрок\r\nМаша\r\nДедушка Фёдор Иванович\r\n"},
                                     {"default", "Маша\r\n"},
                                     {"hostile", "../x\r\na/b\r\n  игрок \r\nИГРОК\n\r\n"}}) {
        const std::string bytes = Utf8ToCp1251(text);
        Write(out / "profiles" / file, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    std::printf("%d records written as seeds\n", written);
    return 0;
}
