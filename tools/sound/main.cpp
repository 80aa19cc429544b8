// Makes the game's sounds and music:
//   zelgara-soundgen --out DIR [--cache DIR] [--score FILE --soundfont FILE]
//                    [--report] [--png DIR]
// Effects are synthesised from the recipes in Effects.cpp; the music is
// rendered from its score with a General MIDI sound font. Everything is
// encoded to MP3 (44.1 kHz) into DIR, one file per archive key.
// Results are cached under a hash of everything that makes them (the
// sources this tool was built from, the score, the sound font), so a
// rebuild only renders what changed. --report prints the measurements of every sound and
// --png draws each one; both render everything afresh.
#include "Effects.h"
#include "Mp3Encoder.h"
#include "Music.h"
#include "Picture.h"
#include "Score.h"
#include "SoundAnalysis.h"
#include "SoundSourcesHash.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace zelgara::sound;

namespace {

// The one archive key for the music; each effect takes its key from its recipe name.
constexpr const char* kMusicKey = "music_01.mp3";
// Background music sits a few dB under the effects.
constexpr double kMusicLufs = -23.0;

// Reads the whole file as raw bytes; a missing or unreadable file throws with its path, and Run or
// main turns that into the tool's error message.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes NAME.tmp beside the target and renames it into place, so the target holds either its old
// content or the complete new bytes; a failed write throws before the rename and leaves the target
// as it was.
void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // Scoped so that the stream is flushed and closed before the rename below.
        std::ofstream out(tmp, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

// 64-bit FNV-1a: each byte is xored in and then multiplied. Passing an earlier hash as h chains
// inputs, as the effect keys do.
std::uint64_t Fnv(const std::string& text, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Sixteen zero-padded lowercase hex digits, so every cache file name has the same length; 17
// leaves room for the terminator.
std::string Hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// One sound to produce: render makes its samples on demand, and the result fields are written only
// by the worker thread that claimed the job.
struct Job {
    std::string name;
    // Cache key: changes whenever any of the inputs hashed into it changes.
    std::uint64_t key = 0;
    int channels = 1;
    bool loop = false;
    std::function<std::vector<float>()> render;
    // results
    std::vector<std::uint8_t> mp3;
    // Stays empty when the MP3 comes from the cache, so the report and the pictures need a fresh
    // render.
    std::vector<float> pcm;
    bool fromCache = false;
    double seconds = 0;
};

struct Options {
    fs::path out, cache, score, soundFont, png;
    bool report = false;
};

// Prints one row of measurements per job and relies on pcm being filled, which Run ensures by
// bypassing the cache whenever --report is given.
void PrintReport(const std::vector<Job>& jobs) {
    std::printf("%-16s %6s %7s %7s %8s %7s %7s %7s %8s %6s %7s\n", "sound", "sec", "peak", "rms", "loudness", "first",
                "in5ms", "out10ms", "dc", "seam", "KiB");
    for (const Job& j : jobs) {
        // As heard: a mono effect plays on both speakers.
        Pcm pcm;
        pcm.channels = 2;
        // Mono samples are doubled into left and right pairs.
        if (j.channels == 2) pcm.samples = j.pcm;
        else
            for (float v : j.pcm) pcm.samples.insert(pcm.samples.end(), {v, v});
        // A loop is heard repeated: measure it so.
        Pcm repeated = pcm;
        // Two more copies make three passes, so the integrated loudness includes the wraps as a
        // listener hears them.
        for (int k = 0; k < 2; ++k) repeated.samples.insert(repeated.samples.end(), pcm.samples.begin(), pcm.samples.end());
        // Loops and music get integrated loudness, one-shots their loudest 400 ms block; the
        // letter after the figure says which.
        double loud = j.loop ? IntegratedLufs(repeated) : MaxMomentaryLufs(pcm);
        // SeamRatio already wraps the single pass onto itself, so it takes pcm, not repeated; its
        // text is cut to five characters, e.g. 1.234560 becomes 1.234.
        std::printf("%-16s %6.2f %7.1f %7.1f %7.1f%c %7.1f %7.1f %7.1f %8.5f %6s %7.1f\n", j.name.c_str(), pcm.Seconds(),
                    PeakDb(pcm), RmsDb(pcm), loud, j.loop ? 'I' : 'M', FirstSampleDb(pcm),
                    EdgePeakDb(pcm, 0.005, false), EdgePeakDb(pcm, 0.010, true), DcOffset(pcm),
                    j.loop ? std::to_string(SeamRatio(pcm)).substr(0, 5).c_str() : "-",
                    double(j.mp3.size()) / 1024.0);
    }
    std::printf("loudness: M = loudest 400 ms (one-shots), I = integrated (loops, music), in LUFS\n");
}

// Collects the music job and one job per effect, renders them or loads them from the cache on a
// pool of threads, then makes the output folder's .mp3 files exactly this set.
int Run(const Options& o) {
    auto start = std::chrono::steady_clock::now();
    // Reports and pictures need samples, which cache hits lack, so either option makes every job
    // render.
    const bool fresh = o.report || !o.png.empty();
    fs::create_directories(o.out);
    fs::create_directories(o.cache);
    if (!o.png.empty()) fs::create_directories(o.png);

    std::vector<Job> jobs;
    if (!o.score.empty()) {
        std::string scoreText = ReadFile(o.score);
        Score score = ParseScore(scoreText, o.score.filename().string());
        Job music;
        music.name = kMusicKey;
        music.channels = 2;
        music.loop = true;
        // The key covers the music sources, the score text and the sound font's path and byte
        // size; the font's content does not enter it.
        music.key = Fnv(std::string(ZELGARA_SOUND_MUSIC_SOURCES) + "|" + scoreText + "|" + o.soundFont.string() + "|" +
                        std::to_string(fs::file_size(o.soundFont)));
        std::string font = o.soundFont.string();
        // Captures copies of the score and the font path, so the lambda stays usable after this
        // block ends.
        music.render = [score, font] { return RenderMusic(score, font, kMusicLufs, kCeilingDb); };
        jobs.push_back(std::move(music));
    }
    const std::uint64_t effectsKey = Fnv(ZELGARA_SOUND_EFFECTS_SOURCES);
    for (const EffectRecipe& r : Effects()) {
        Job j;
        j.name = r.name;
        j.loop = r.loop;
        // Seeded with the hash of the effect sources, so editing any of them changes every effect
        // key at once.
        j.key = Fnv(r.name, effectsKey);
        const EffectRecipe* recipe = &r;
        j.render = [recipe] { return Finish(*recipe, recipe->make()); };
        jobs.push_back(std::move(j));
    }

    std::atomic<std::size_t> next{0};
    std::atomic<int> rendered{0};
    std::mutex errorLock;
    std::string firstError;
    auto work = [&] {
        // The atomic counter hands each index to exactly one worker; a worker stops once the
        // counter passes the last job.
        for (std::size_t i; (i = next++) < jobs.size();) {
            Job& j = jobs[i];
            try {
                auto began = std::chrono::steady_clock::now();
                // The stem, a dash, 16 hex digits and .mp3: jump.mp3 with key 0x1f becomes
                // jump-000000000000001f.mp3.
                fs::path cached = o.cache / (fs::path(j.name).stem().string() + "-" + Hex(j.key) + ".mp3");
                // A hit skips rendering and is not counted as rendered.
                if (!fresh && fs::exists(cached)) {
                    std::string bytes = ReadFile(cached);
                    j.mp3.assign(bytes.begin(), bytes.end());
                    j.fromCache = true;
                    continue;
                }
                j.pcm = j.render();
                Mp3Settings settings;
                settings.channels = j.channels;
                settings.vbrQuality = j.channels == 2 ? 2 : 3;
                j.mp3 = EncodeMp3(j.pcm, settings);
                WriteFile(cached, j.mp3);
                // Older versions of this sound are of no more use.
                const std::string stem = fs::path(j.name).stem().string() + "-";
                for (const auto& e : fs::directory_iterator(o.cache)) {
                    std::string file = e.path().filename().string();
                    // Matches only names of exactly this shape: for the stem jump- (5 characters)
                    // that is 5 + 16 + 4 = 25 characters, so jump-big-<hex>.mp3 (29 characters) is
                    // left alone.
                    if (file.size() == stem.size() + 20 && file.rfind(stem, 0) == 0 && e.path() != cached &&
                        e.path().extension() == ".mp3")
                        fs::remove(e.path());
                }
                if (!o.png.empty()) {
                    Pcm pcm;
                    pcm.channels = j.channels;
                    pcm.samples = j.pcm;
                    WriteSoundPicture(pcm, (o.png / (fs::path(j.name).stem().string() + ".png")).string());
                }
                j.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                // Only freshly made sounds are counted; the summary derives the cache count from
                // this.
                ++rendered;
            } catch (const std::exception& e) {
                // Keeps only the first failure; the other workers finish their remaining jobs
                // before Run throws it.
                std::lock_guard<std::mutex> lock(errorLock);
                if (firstError.empty()) firstError = j.name + ": " + e.what();
            }
        }
    };
    // Between 1 and 8 threads; hardware_concurrency returns 0 when the count is unknown, which
    // still yields one.
    unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    if (!firstError.empty()) throw std::runtime_error(firstError);

    // The folder holds exactly this set of sounds.
    for (const auto& e : fs::directory_iterator(o.out)) {
        // Removes any .mp3 here that is not one of the jobs; other files stay, and so does the
        // default .cache folder, since the iteration does not recurse.
        bool ours = false;
        for (const Job& j : jobs) ours |= e.path().filename() == j.name;
        if (!ours && e.path().extension() == ".mp3") fs::remove(e.path());
    }
    std::size_t bytes = 0;
    for (const Job& j : jobs) {
        // Every file goes through the temporary-and-rename path, cache hits included.
        WriteFile(o.out / j.name, j.mp3);
        bytes += j.mp3.size();
    }
    // Written after all the sounds, recording how many there are.
    std::ofstream(o.out / "sounds.stamp") << jobs.size() << " sounds\n";

    if (o.report) PrintReport(jobs);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The cache count is all jobs minus those rendered.
    std::printf("sounds built in %.2f s (%d rendered, %d from cache), %.1f KiB\n", seconds, rendered.load(),
                static_cast<int>(jobs.size()) - rendered.load(), double(bytes) / 1024.0);
    // Names the sounds that took over a second to make; cached sounds have no time.
    for (const Job& j : jobs)
        if (!j.fromCache && j.seconds > 1.0) std::printf("  %s took %.2f s\n", j.name.c_str(), j.seconds);
    return 0;
}

}  // namespace

// Exit code 2 means a bad command line, 1 means the build itself failed.
int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        // Takes the next argument as this option's value and moves i past it; an option given
        // last, without a value, throws.
        auto value = [&]() -> fs::path {
            if (i + 1 >= argc) throw std::runtime_error(opt + " needs a value");
            return argv[++i];
        };
        try {
            if (opt == "--out") o.out = value();
            else if (opt == "--cache") o.cache = value();
            else if (opt == "--score") o.score = value();
            else if (opt == "--soundfont") o.soundFont = value();
            else if (opt == "--png") o.png = value();
            else if (opt == "--report") o.report = true;
            else throw std::runtime_error("unknown option " + opt);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zelgara-soundgen: %s\n", e.what());
            return 2;
        }
    }
    // --out is required, and --score and --soundfont must come together or not at all.
    if (o.out.empty() || (o.score.empty() != o.soundFont.empty())) {
        std::fprintf(stderr,
                     "usage: zelgara-soundgen --out DIR [--cache DIR] [--score FILE --soundfont FILE]"
                     " [--report] [--png DIR]\n");
        return 2;
    }
    // By default the cache lives inside the output folder.
    if (o.cache.empty()) o.cache = o.out / ".cache";
    try {
        return Run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelgara-soundgen: %s\n", e.what());
        return 1;
    }
}
