#include "platform/Mp3Length.h"

#include <cstring>

namespace zelgara {

namespace {

// One frame header, as far as the length needs it.
struct FrameHeader {
    int version = 0;  // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
    int layer = 0;    // 1, 2 or 3
    int sampleRate = 0;
    int samples = 0;  // per frame
    int bytes = 0;    // the whole frame, header included
    bool crc = false;
    bool mono = false;
};

// Bit rates in kbit/s by [MPEG-1 or not][layer - 1][index]; 0 is "free",
// which needs the next header to size a frame, and is not taken here.
constexpr int kBitRates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

std::optional<FrameHeader> ParseHeader(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (bytes.size() < 4 || at > bytes.size() - 4) return std::nullopt;
    const std::uint32_t h = std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
                            std::uint32_t(bytes[at + 2]) << 8 | std::uint32_t(bytes[at + 3]);
    if ((h >> 21) != 0x7FF) return std::nullopt;
    const int versionBits = int(h >> 19) & 3, layerBits = int(h >> 17) & 3;
    const int rateIndex = int(h >> 12) & 15, srIndex = int(h >> 10) & 3;
    if (versionBits == 1 || layerBits == 0 || rateIndex == 0 || rateIndex == 15 || srIndex == 3) return std::nullopt;
    FrameHeader f;
    f.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    f.layer = 4 - layerBits;
    f.crc = ((h >> 16) & 1) == 0;
    f.mono = ((h >> 6) & 3) == 3;
    const bool mpeg1 = f.version == 1;
    f.sampleRate = kSampleRates[srIndex] / (f.version == 1 ? 1 : f.version == 2 ? 2 : 4);
    const int bitRate = kBitRates[mpeg1 ? 0 : 1][f.layer - 1][rateIndex] * 1000;
    const int padding = int(h >> 9) & 1;
    if (f.layer == 1) {
        f.samples = 384;
        f.bytes = (12 * bitRate / f.sampleRate + padding) * 4;
    } else {
        f.samples = f.layer == 3 && !mpeg1 ? 576 : 1152;
        f.bytes = f.samples / 8 * bitRate / f.sampleRate + padding;
    }
    return f;
}

bool SameStream(const FrameHeader& a, const FrameHeader& b) {
    return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// Where the first frame begins: after an ID3v2 tag, at the first header
// that is followed by another of the same stream (or by the end).
std::optional<std::size_t> FirstFrame(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    if (bytes.size() >= 10 && std::memcmp(bytes.data(), "ID3", 3) == 0) {
        std::size_t size = 0;
        for (int i = 6; i < 10; ++i) size = size << 7 | (bytes[std::size_t(i)] & 0x7F);
        at = 10 + size + ((bytes[5] & 0x10) ? 10 : 0);
    }
    for (; bytes.size() >= 4 && at <= bytes.size() - 4; ++at) {
        const auto f = ParseHeader(bytes, at);
        if (!f || std::size_t(f->bytes) > bytes.size() - at) continue;
        const std::size_t next = at + std::size_t(f->bytes);
        if (next == bytes.size()) return at;
        const auto g = ParseHeader(bytes, next);
        if (g && SameStream(*f, *g)) return at;
    }
    return std::nullopt;
}

std::uint32_t BigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 |
           std::uint32_t(b[at + 3]);
}

struct InfoTag {
    int delay = 0, padding = 0;
};

// The "Xing" or "Info" tag a layer III encoder writes in place of the first
// frame's audio, with the encoder's delay and padding when it has them.
std::optional<InfoTag> ReadInfoTag(std::span<const std::uint8_t> frame, const FrameHeader& f) {
    if (f.layer != 3) return std::nullopt;
    const std::size_t sideInfo = f.version == 1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    std::size_t at = 4 + (f.crc ? 2 : 0) + sideInfo;
    if (frame.size() < at + 8) return std::nullopt;
    if (std::memcmp(&frame[at], "Xing", 4) != 0 && std::memcmp(&frame[at], "Info", 4) != 0) return std::nullopt;
    const std::uint32_t flags = BigEndian32(frame, at + 4);
    at += 8;
    if (flags & 1) at += 4;    // frames
    if (flags & 2) at += 4;    // bytes
    if (flags & 4) at += 100;  // seek table
    if (flags & 8) at += 4;    // quality
    InfoTag tag;
    // The encoder's extension: its name (9 bytes), then 12 more bytes before
    // the delay and the padding, 12 bits each.
    if (frame.size() >= at + 24) {
        const std::uint8_t* ext = &frame[at];
        if (std::memcmp(ext, "LAME", 4) == 0 || std::memcmp(ext, "Lavc", 4) == 0 || std::memcmp(ext, "Lavf", 4) == 0) {
            const std::uint8_t* dp = ext + 21;
            tag.delay = dp[0] << 4 | dp[1] >> 4;
            tag.padding = (dp[1] & 0x0F) << 8 | dp[2];
        }
    }
    return tag;
}

}  // namespace

std::optional<Mp3Length> ReadMp3Length(std::span<const std::uint8_t> bytes) {
    const auto first = FirstFrame(bytes);
    if (!first) return std::nullopt;
    const FrameHeader head = *ParseHeader(bytes, *first);
    Mp3Length length;
    length.sampleRate = head.sampleRate;
    InfoTag trim;
    std::size_t at = *first;
    if (const auto tag = ReadInfoTag(bytes.subspan(at, std::size_t(head.bytes)), head)) {
        trim = *tag;
        at += std::size_t(head.bytes);
    }
    for (;;) {
        const auto f = ParseHeader(bytes, at);
        if (!f || !SameStream(head, *f) || std::size_t(f->bytes) > bytes.size() - at) break;
        ++length.frames;
        length.samples += f->samples;
        at += std::size_t(f->bytes);
    }
    length.samples -= trim.delay + trim.padding;
    if (length.samples < 0) length.samples = 0;
    return length;
}

}  // namespace zelgara
