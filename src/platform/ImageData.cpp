/*
 * Encodes and decodes the image and cursor records: a four-byte kind tag, four little-endian
 * 32-bit fields, then raw RGBA. Decoding checks the tag, then the picture size against the pixel
 * byte count, then the frame size or hot spot. ReadImageRecord reads the header and the pixels
 * separately from an archive, and both decode paths share the header check.
 */
#include "platform/ImageData.h"

#include "platform/Archive.h"

#include <cstring>

namespace zelgara {

namespace {

// Larger than any picture of ours; guards the size arithmetic below and
// keeps a damaged record from asking for a texture no renderer can take.
constexpr std::uint32_t kMaxSide = 4096;

// The least significant byte is written first.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

std::uint32_t GetU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Nothing is validated here; the fields and pixels are written as given.
std::vector<std::uint8_t> Encode(const char* magic, std::uint32_t a, std::uint32_t b,
                                 std::uint32_t c, std::uint32_t d, const PixelBytes& rgba) {
    std::vector<std::uint8_t> out(magic, magic + 4);
    out.reserve(20 + rgba.size());
    PutU32(out, a);
    PutU32(out, b);
    PutU32(out, c);
    PutU32(out, d);
    out.insert(out.end(), rgba.begin(), rgba.end());
    return out;
}

constexpr std::size_t kHeaderSize = 20;

// The 20-byte header of a record whose pixels take `pixelBytes` bytes.
bool DecodeHeader(const std::uint8_t* head, std::size_t pixelBytes, const char* magic, std::uint32_t f[4],
                  std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    // A record of the other kind fails here, before any field is read.
    if (std::memcmp(head, magic, 4) != 0) return fail("wrong record kind");
    for (int i = 0; i < 4; ++i) f[i] = GetU32(head + 4 + 4 * i);
    // A zero or oversized side is rejected before the size product is formed.
    if (f[0] == 0 || f[1] == 0 || f[0] > kMaxSide || f[1] > kMaxSide)
        return fail("picture size out of range");
    // The product is computed in 64 bits. At the 4096 limit it is 4096 * 4096 * 4 = 67108864
    // bytes.
    if (pixelBytes != std::uint64_t(f[0]) * f[1] * 4) return fail("picture size disagrees with its bytes");
    return true;
}

bool DecodeHeader(const std::vector<std::uint8_t>& bytes, const char* magic, std::uint32_t f[4],
                  std::string* why) {
    if (bytes.size() < kHeaderSize) {
        if (why) *why = "record too short";
        return false;
    }
    // Everything after the 20-byte header counts as pixel bytes.
    return DecodeHeader(bytes.data(), bytes.size() - kHeaderSize, magic, f, why);
}

// Frames must fit the picture.
bool ImageFromHeader(const std::uint32_t f[4], ImageData& img, std::string* why) {
    // A frame may be as large as the picture but not larger or empty; the picture size need not be
    // a whole number of frames.
    if (f[2] == 0 || f[3] == 0 || f[2] > f[0] || f[3] > f[1]) {
        if (why) *why = "frame size out of range";
        return false;
    }
    img.width = int(f[0]);
    img.height = int(f[1]);
    img.patternWidth = int(f[2]);
    img.patternHeight = int(f[3]);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeImage(const ImageData& image) {
    return Encode("ZIMG", std::uint32_t(image.width), std::uint32_t(image.height),
                  std::uint32_t(image.patternWidth), std::uint32_t(image.patternHeight), image.rgba);
}

std::optional<ImageData> DecodeImage(const std::vector<std::uint8_t>& bytes, std::string* why) {
    std::uint32_t f[4];
    ImageData img;
    if (!DecodeHeader(bytes, "ZIMG", f, why) || !ImageFromHeader(f, img, why)) return std::nullopt;
    // The pixels are copied only after both checks have passed.
    img.rgba.assign(bytes.begin() + kHeaderSize, bytes.end());
    return img;
}

std::optional<ImageData> ReadImageRecord(const ArchiveReader& archive, int index, std::string* why) {
    std::uint8_t head[kHeaderSize];
    ImageData img;
    // The header goes into head and the remaining bytes straight into img.rgba; a false return is
    // reported as a short record.
    if (!archive.ReadSplit(index, head, kHeaderSize, img.rgba)) {
        if (why) *why = "record too short";
        return std::nullopt;
    }
    std::uint32_t f[4];
    if (!DecodeHeader(head, img.rgba.size(), "ZIMG", f, why) || !ImageFromHeader(f, img, why)) return std::nullopt;
    return img;
}

std::vector<std::uint8_t> EncodeCursor(const CursorData& c) {
    return Encode("ZCUR", std::uint32_t(c.width), std::uint32_t(c.height), std::uint32_t(c.hotX),
                  std::uint32_t(c.hotY), c.rgba);
}

std::optional<CursorData> DecodeCursor(const std::vector<std::uint8_t>& bytes, std::string* why) {
    std::uint32_t f[4];
    if (!DecodeHeader(bytes, "ZCUR", f, why)) return std::nullopt;
    // The hot spot must lie strictly inside the picture: for a 32-wide cursor, hotX runs from 0 to
    // 31.
    if (f[2] >= f[0] || f[3] >= f[1]) {
        if (why) *why = "hot spot outside the picture";
        return std::nullopt;
    }
    CursorData c;
    c.width = int(f[0]);
    c.height = int(f[1]);
    c.hotX = int(f[2]);
    c.hotY = int(f[3]);
    c.rgba.assign(bytes.begin() + kHeaderSize, bytes.end());
    return c;
}

}  // namespace zelgara
