// Builds the game's media archives from the sources in assets/:
//   zelgara-media --assets DIR --out DIR [--cache DIR] [--sounds DIR]
// or the desktop icons of the game from one SVG source:
//   zelgara-media --assets DIR --out DIR --icon SOURCE --sizes 48,64,128,256
// which writes OUT/zelgara.svg (the palette substituted, for the scalable
// icon) and OUT/zelgara-N.png for each size N.
// Images are rendered from SVG per frame, fonts from TTF faces, cursors from
// SVG with their hot spots; the sounds (MP3 files made by zelgara-soundgen)
// are taken from the --sounds folder; everything is packed into the six
// archives.
// Rendered images are cached by the hash of everything that makes them, so
// a rebuild only renders what changed.
#include "FontBake.h"
#include "SvgSource.h"

#include "platform/Archive.h"
#include "platform/ImageData.h"
#include "platform/PngFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace zelgara;
using namespace zelgara::media;

namespace {

// One manifest row: the archive and key it is stored under, the SVG source, and a grid of frames
// cells of frameW x frameH laid out cols per row. line and listFile are kept only for error
// messages.
struct ImageEntry {
    std::string archive, key, source;
    int frameW = 0, frameH = 0, frames = 1, cols = 1;
    int line = 0;
    std::string listFile = "manifest.txt";
};

// One cursors.txt row. load stays -1 unless the row ends in 'load N', in which case N is drawn
// into the cursor's bottom right corner.
struct CursorEntry {
    int number = 0;
    std::string source;
    int hotX = 0, hotY = 0;
    int load = -1;
};

struct FontEntry {
    int index = 0;
    std::string name, archive;
    FontStyle style;
};

// The six archives every build writes; a manifest row must name one of them.
const char* kArchives[] = {"graphics", "preloading", "particles", "cursors", "sounds", "options"};

// Splits each line on whitespace, leaving out blank lines and lines whose first cell starts with
// '#'. When lines is given, it receives the 1-based source line of each kept row, index for index.
std::vector<std::vector<std::string>> ReadTable(const std::string& path, std::vector<int>* lines = nullptr) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(ReadTextFile(path));
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream ls(line);
        std::vector<std::string> cells;
        std::string cell;
        while (ls >> cell) cells.push_back(cell);
        if (cells.empty() || cells[0][0] == '#') continue;
        rows.push_back(cells);
        if (lines) lines->push_back(number);
    }
    return rows;
}

int ToInt(const std::string& s, const std::string& where) {
    try {
        std::size_t used = 0;
        int v = std::stoi(s, &used);
        // stoi stops at the first non-digit, so a partial read such as '12px' is rejected here.
        // This and stoi's own failures all become one error naming where.
        if (used != s.size()) throw std::invalid_argument(s);
        return v;
    } catch (const std::exception&) {
        throw std::runtime_error(where + ": not a number: " + s);
    }
}

// 64-bit FNV-1a: each byte is xored in and then multiplied by the prime. Passing an earlier result
// as h continues the same hash.
std::uint64_t Fnv(const std::string& text, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Transparent pixels take the colour of their visible neighbours, so that
// filtering at the edges of a picture (scaling, rotation, half pixels) never
// pulls in black.
void BleedEdges(std::vector<std::uint8_t>& rgba, int w, int h) {
    // Two passes spread colour up to two pixels outward. Each pass reads from a copy taken before
    // it, so a pixel coloured in this pass cannot feed a neighbour until the next pass.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::uint8_t> src = rgba;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* o = &rgba[(std::size_t(y) * w + x) * 4];
                // Only fully transparent pixels change, and only in colour; their alpha stays 0.
                if (src[(std::size_t(y) * w + x) * 4 + 3] != 0) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                        const std::uint8_t* p = &src[(std::size_t(sy) * w + sx) * 4];
                        // Transparent black neighbours are ignored, but pixels coloured by the
                        // first pass are not, which is how the second pass reaches further.
                        if (p[3] == 0 && !(p[0] | p[1] | p[2])) continue;
                        for (int k = 0; k < 3; ++k) sum[k] += p[k];
                        ++n;
                    }
                // The colour is the plain average: one red and one blue neighbour give (127, 0,
                // 127).
                if (n)
                    for (int k = 0; k < 3; ++k) o[k] = std::uint8_t(sum[k] / n);
            }
    }
}

// Builds all archives from the asset tree. Run reads the palette and the three lists before
// anything renders, because BuildImage and RenderCursor use them. Images render on worker threads,
// which share the read-only lists, palette and paths and write only their own slots of records and
// the atomic counters.
class MediaBuilder {
public:
    MediaBuilder(fs::path assets, fs::path out, fs::path cache, fs::path sounds)
        : assets_(std::move(assets)), out_(std::move(out)), cache_(std::move(cache)), sounds_(std::move(sounds)) {}

    void Run() {
        auto start = std::chrono::steady_clock::now();
        palette_ = LoadPalette((assets_ / "palette.txt").string());
        fs::create_directories(out_);
        fs::create_directories(cache_);
        ReadManifest();
        ReadFonts();
        ReadCursors();

        std::map<std::string, ArchiveWriter> archives;
        // operator[] creates an empty writer per archive, so every archive file is saved even when
        // nothing goes into it; the map saves them in name order.
        for (const char* a : kArchives) archives[a];

        // Fonts first, in index order: glyph image, then its descriptor.
        for (const FontEntry& f : fonts_) {
            // Fonts are baked on this thread before any image, so they come first in their
            // archive. An archive name in fonts.txt outside kArchives makes at() throw
            // std::out_of_range.
            BakedFont baked = BakeFont(f.name, f.style);
            archives.at(f.archive).Add(f.name + ".image", RecordType::Image, EncodeImage(baked.glyphs));
            archives.at(f.archive).Add(f.name + ".xml", RecordType::FontDescriptor,
                                       std::vector<std::uint8_t>(baked.descriptor.begin(), baked.descriptor.end()));
        }

        // Each image gets its own slot, so worker threads never write the same element, and
        // records stay in manifest order whatever order the workers finish in.
        std::vector<std::vector<std::uint8_t>> records(images_.size());
        RenderImages(records);
        for (std::size_t i = 0; i < images_.size(); ++i)
            archives.at(images_[i].archive).Add(images_[i].key, RecordType::Image, records[i]);

        for (const CursorEntry& c : cursors_)
            archives.at("cursors").Add(std::to_string(c.number) + ".c", RecordType::Cursor, RenderCursor(c));

        // Effect files are copied as they are from assets/effects; a missing folder adds nothing.
        AddFolder(archives.at("particles"), assets_ / "effects", ".xml", RecordType::Effect);
        // Sounds are optional: with no --sounds the sounds archive stays empty, but a folder that
        // is named must exist.
        if (!sounds_.empty()) {
            if (!fs::is_directory(sounds_)) throw std::runtime_error("no sounds folder " + sounds_.string());
            AddFolder(archives.at("sounds"), sounds_, ".mp3", RecordType::Sound);
        }

        for (auto& [name, writer] : archives) {
            fs::path path = out_ / (name + ".dat");
            writer.Save(path.string());
            std::printf("  %-16s %8.1f KiB\n", (name + ".dat").c_str(), double(fs::file_size(path)) / 1024.0);
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("media built in %.2f s (%d images rendered, %d from cache)\n", seconds,
                    rendered_.load(), cached_.load());
    }

private:
    // manifest.txt, then every manifest/*.txt in name order: each family of
    // art keeps its own list, and a key may still be listed only once in all.
    std::vector<fs::path> ManifestFiles() const {
        // manifest.txt comes first; a missing manifest/ folder leaves it as the only file.
        std::vector<fs::path> files{assets_ / "manifest.txt"};
        std::vector<fs::path> parts;
        if (fs::is_directory(assets_ / "manifest"))
            for (const auto& entry : fs::directory_iterator(assets_ / "manifest"))
                if (entry.path().extension() == ".txt") parts.push_back(entry.path());
        // Sorting fixes the reading order, so which row of a duplicate pair is reported does not
        // depend on directory listing order.
        std::sort(parts.begin(), parts.end());
        files.insert(files.end(), parts.begin(), parts.end());
        return files;
    }

    void ReadManifest() {
        std::map<std::string, std::string> seen;
        for (const fs::path& file : ManifestFiles()) {
            std::vector<int> lines;
            auto rows = ReadTable(file.string(), &lines);
            const std::string name = fs::relative(file, assets_).string();
            for (std::size_t r = 0; r < rows.size(); ++r) {
                const auto& row = rows[r];
                std::string where = name + ":" + std::to_string(lines[r]);
                // Columns: archive, key, frame width, frame height, frame count, columns per row,
                // source.
                if (row.size() != 7) throw std::runtime_error(where + ": expected 7 columns");
                ImageEntry e;
                e.archive = row[0];
                e.key = row[1];
                e.frameW = ToInt(row[2], where);
                e.frameH = ToInt(row[3], where);
                e.frames = ToInt(row[4], where);
                e.cols = ToInt(row[5], where);
                e.source = row[6];
                e.line = lines[r];
                e.listFile = name;
                if (std::find(std::begin(kArchives), std::end(kArchives), e.archive) == std::end(kArchives))
                    throw std::runtime_error(where + ": unknown archive " + e.archive);
                // cols may not exceed frames, so the sheet never has an empty column: 5 frames in
                // 2 columns are accepted, 2 frames in 5 columns are not.
                if (e.frameW <= 0 || e.frameH <= 0 || e.frames <= 0 || e.cols <= 0 || e.cols > e.frames)
                    throw std::runtime_error(where + ": bad frame layout");
                // A duplicate key is an error even across files; the message names the place it
                // was first seen.
                if (seen.count(e.key))
                    throw std::runtime_error(where + ": " + e.key + " is listed twice (also in " + seen[e.key] + ")");
                seen[e.key] = where;
                images_.push_back(e);
            }
        }
    }

    void ReadFonts() {
        for (const auto& row : ReadTable((assets_ / "fonts.txt").string())) {
            // Columns: index, name, archive, face, pixel size, outline radius, tracking, and
            // optionally 'smooth' or 'bitmaps'.
            if (row.size() != 7 && row.size() != 8) throw std::runtime_error("fonts.txt: expected 7 or 8 columns");
            FontEntry f;
            f.index = ToInt(row[0], "fonts.txt");
            f.name = row[1];
            f.archive = row[2];
            f.style.face = row[3];
            f.style.pixelSize = ToInt(row[4], "fonts.txt");
            f.style.outline = std::stof(row[5]);
            f.style.tracking = ToInt(row[6], "fonts.txt");
            if (row.size() == 8) {
                if (row[7] != "smooth" && row[7] != "bitmaps")
                    throw std::runtime_error("fonts.txt: the letters are drawn 'smooth' or from 'bitmaps'");
                f.style.smooth = row[7] == "smooth";
            }
            fonts_.push_back(f);
        }
        // Fonts are baked and stored in index order; the stable sort keeps file order among equal
        // indices.
        std::stable_sort(fonts_.begin(), fonts_.end(),
                         [](const FontEntry& a, const FontEntry& b) { return a.index < b.index; });
    }

    void ReadCursors() {
        fs::path list = assets_ / "cursors.txt";
        // cursors.txt is optional; without it the cursors archive stays empty.
        if (!fs::exists(list)) return;
        for (const auto& row : ReadTable(list.string())) {
            if (row.size() != 4 && row.size() != 6) throw std::runtime_error("cursors.txt: expected 4 or 6 columns");
            CursorEntry c;
            c.number = ToInt(row[0], "cursors.txt");
            c.source = row[1];
            c.hotX = ToInt(row[2], "cursors.txt");
            c.hotY = ToInt(row[3], "cursors.txt");
            if (row.size() == 6) {
                if (row[4] != "load") throw std::runtime_error("cursors.txt: expected 'load N'");
                c.load = ToInt(row[5], "cursors.txt");
            }
            cursors_.push_back(c);
        }
    }

    std::vector<std::uint8_t> BuildImage(const ImageEntry& e) {
        std::string where = e.listFile + ":" + std::to_string(e.line) + " (" + e.source + ")";
        std::string svg = ApplyPalette(ReadTextFile((assets_ / e.source).string()), palette_);
        // The cache key covers the SVG after palette substitution and the frame layout. The
        // trailing tag is part of every key, so changing it invalidates every cached image. The
        // source path is not in the key, so sources with the same text and layout share one entry.
        std::string recipe = svg + "|" + std::to_string(e.frameW) + "x" + std::to_string(e.frameH) + "x" +
                             std::to_string(e.frames) + "/" + std::to_string(e.cols) + "|v2";
        fs::path cached = cache_ / (std::to_string(Fnv(recipe)) + ".zimg");
        if (fs::exists(cached)) {
            std::ifstream in(cached, std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A cached file is used only if it decodes as an image; otherwise the image is
            // rendered again and the file overwritten.
            if (DecodeImage(bytes)) {
                ++cached_;
                return bytes;
            }
        }
        ImageData img;
        // Frames fill the sheet row by row: 5 frames in 2 columns give 3 rows, and frame 3 lands
        // at (frameW, frameH). Unused cells stay transparent.
        int rows = (e.frames + e.cols - 1) / e.cols;
        img.width = e.frameW * e.cols;
        img.height = e.frameH * rows;
        img.patternWidth = e.frameW;
        img.patternHeight = e.frameH;
        img.rgba.assign(std::size_t(img.width) * img.height * 4, 0);
        for (int f = 0; f < e.frames; ++f) {
            auto pixels = RenderSvg(ExpandFrame(svg, f, e.frames), e.frameW, e.frameH, where);
            // Edges bleed per frame, before the frame goes into the sheet, so colour never crosses
            // into a neighbouring frame.
            BleedEdges(pixels, e.frameW, e.frameH);
            int ox = (f % e.cols) * e.frameW, oy = (f / e.cols) * e.frameH;
            for (int y = 0; y < e.frameH; ++y)
                std::copy_n(&pixels[std::size_t(y) * e.frameW * 4], std::size_t(e.frameW) * 4,
                            &img.rgba[(std::size_t(oy + y) * img.width + ox) * 4]);
        }
        auto bytes = EncodeImage(img);
        fs::path tmp = cached;
        // The temporary name carries a hash of the thread id, so two workers producing the same
        // recipe never write the same temporary file. The rename then puts a complete file in
        // place.
        tmp += ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
        {
            std::ofstream outFile(tmp, std::ios::binary);
            outFile.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        fs::rename(tmp, cached);
        ++rendered_;
        return bytes;
    }

    void RenderImages(std::vector<std::vector<std::uint8_t>>& records) {
        std::atomic<std::size_t> next{0};
        std::mutex errorLock;
        std::string firstError;
        // Uses at least one and at most eight workers; hardware_concurrency may report 0.
        unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
        std::vector<std::thread> pool;
        for (unsigned w = 0; w < workers; ++w)
            pool.emplace_back([&] {
                // next++ hands each index to exactly one worker; each thread keeps taking the next
                // index until all are taken.
                for (std::size_t i; (i = next++) < images_.size();) {
                    try {
                        records[i] = BuildImage(images_[i]);
                    } catch (const std::exception& ex) {
                        std::lock_guard<std::mutex> lock(errorLock);
                        // Only the first message is kept. The other images are still built, and
                        // the error is rethrown after all threads have joined.
                        if (firstError.empty()) firstError = ex.what();
                    }
                }
            });
        for (auto& t : pool) t.join();
        if (!firstError.empty()) throw std::runtime_error(firstError);
    }

    std::vector<std::uint8_t> RenderCursor(const CursorEntry& c) {
        std::string svg = ApplyPalette(ReadTextFile((assets_ / c.source).string()), palette_);
        // The cursor takes the size its SVG declares.
        int w = 32, h = 32;
        // Takes the number after the first ' width="' or ' height="' in the text. atoi stops at
        // the first non-digit, so '48px' gives 48, and an absent attribute keeps 32.
        auto attr = [&](const char* name, int& value) {
            std::string key = std::string(" ") + name + "=\"";
            auto p = svg.find(key);
            if (p != std::string::npos) value = std::atoi(svg.c_str() + p + key.size());
        };
        attr("width", w);
        attr("height", h);
        ImageData img;
        img.width = img.patternWidth = w;
        img.height = img.patternHeight = h;
        const std::vector<std::uint8_t> pixels = RenderSvg(svg, w, h, c.source);
        img.rgba.assign(pixels.begin(), pixels.end());
        if (c.load >= 0) {
            FontStyle style;
            style.face = numberFace_;
            style.pixelSize = 14;
            style.outline = 1.6f;
            ImageData number = RenderLine(style, std::to_string(c.load));
            // The load number sits at the bottom right corner, two pixels lower than flush;
            // whatever falls outside the cursor is clipped by Composite.
            Composite(img, number, w - number.width, h - number.height + 2);
        }
        CursorData cursor;
        cursor.width = w;
        cursor.height = h;
        // The hot spot is clamped into the cursor, so 40 on a 32-pixel cursor becomes 31.
        cursor.hotX = std::clamp(c.hotX, 0, w - 1);
        cursor.hotY = std::clamp(c.hotY, 0, h - 1);
        cursor.rgba = std::move(img.rgba);
        return EncodeCursor(cursor);
    }

    void AddFolder(ArchiveWriter& writer, const fs::path& dir, const std::string& ext, RecordType type) {
        if (!fs::exists(dir)) return;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ext) files.push_back(entry.path());
        // Files are added in sorted path order, each under its file name, so archive contents do
        // not depend on directory listing order.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            writer.Add(f.filename().string(), type, bytes);
        }
    }

    fs::path assets_, out_, cache_, sounds_;
    Palette palette_;
    std::vector<ImageEntry> images_;
    std::vector<FontEntry> fonts_;
    std::vector<CursorEntry> cursors_;
    // Atomic because BuildImage counts on the worker threads.
    std::atomic<int> rendered_{0}, cached_{0};
    std::string numberFace_ = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Black.ttf";
};

// The desktop icons: the scalable source with real colours, and PNGs.
void BuildIcons(const fs::path& assets, const fs::path& out, const std::string& source, const std::string& sizes) {
    Palette palette = LoadPalette((assets / "palette.txt").string());
    std::string svg = ApplyPalette(ReadTextFile((assets / source).string()), palette);
    // The icon is rendered as it is, so a frame placeholder left in the source is an error.
    if (svg.find("${") != std::string::npos) throw std::runtime_error(source + ": an icon has one frame");
    fs::create_directories(out);
    {
        std::ofstream file(out / "zelgara.svg", std::ios::binary);
        file << svg;
        if (!file) throw std::runtime_error("cannot write " + (out / "zelgara.svg").string());
    }
    std::istringstream list(sizes);
    std::string item;
    while (std::getline(list, item, ',')) {
        int size = ToInt(item, "--sizes");
        // Each size must lie in 16..1024. The PNG name uses the item as written, so '064' is
        // accepted and written as zelgara-064.png.
        if (size < 16 || size > 1024) throw std::runtime_error("--sizes: icon size out of range: " + item);
        auto pixels = RenderSvg(svg, size, size, source);
        fs::path png = out / ("zelgara-" + item + ".png");
        if (!WritePng(png.string(), size, size, pixels)) throw std::runtime_error("cannot write " + png.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets, out, cache, sounds, icon, sizes = "48,64,128,256";
    // Options come in pairs; a final argument without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string opt = argv[i];
        if (opt == "--assets") assets = argv[i + 1];
        else if (opt == "--out") out = argv[i + 1];
        else if (opt == "--cache") cache = argv[i + 1];
        else if (opt == "--sounds") sounds = argv[i + 1];
        else if (opt == "--icon") icon = argv[i + 1];
        else if (opt == "--sizes") sizes = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    if (assets.empty() || out.empty()) {
        std::fprintf(stderr,
                     "usage: zelgara-media --assets DIR --out DIR [--cache DIR] [--sounds DIR]\n"
                     "       zelgara-media --assets DIR --out DIR --icon SOURCE [--sizes N,N...]\n");
        return 2;
    }
    // Icon mode builds only the icons and never touches the cache.
    if (!icon.empty()) {
        try {
            BuildIcons(assets, out, icon, sizes);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zelgara-media: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    // Without --cache, the cache lives in OUT/.cache.
    if (cache.empty()) cache = (fs::path(out) / ".cache").string();
    try {
        MediaBuilder(assets, out, cache, sounds).Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelgara-media: %s\n", e.what());
        return 1;
    }
    return 0;
}
