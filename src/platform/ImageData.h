#pragma once

#include "platform/PixelBytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelgara {

// Pixels of one image record: straight (not premultiplied) RGBA, rows top to
// bottom, frames ("patterns") laid out left to right, top to bottom.
struct ImageData {
    int width = 0;
    int height = 0;
    int patternWidth = 0;
    int patternHeight = 0;
    PixelBytes rgba;

    int Columns() const { return patternWidth > 0 ? width / patternWidth : 0; }
    int Rows() const { return patternHeight > 0 ? height / patternHeight : 0; }
    int PatternCount() const { return Columns() * Rows(); }
};

// Record layout: "ZIMG", u32 width, u32 height, u32 pattern width,
// u32 pattern height, then width * height * 4 bytes of RGBA.
std::vector<std::uint8_t> EncodeImage(const ImageData& image);
// Fails (with a reason) when the sizes disagree with the bytes.
std::optional<ImageData> DecodeImage(const std::vector<std::uint8_t>& bytes, std::string* why = nullptr);
// The same straight from an archive record, its pixels inflated where they
// stay. Throws ArchiveError when the record cannot be read.
class ArchiveReader;
std::optional<ImageData> ReadImageRecord(const ArchiveReader& archive, int index, std::string* why = nullptr);

// A cursor picture with its hot spot. Record layout: "ZCUR", u32 width,
// u32 height, u32 hot x, u32 hot y, then RGBA.
struct CursorData {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    PixelBytes rgba;
};

std::vector<std::uint8_t> EncodeCursor(const CursorData& cursor);
std::optional<CursorData> DecodeCursor(const std::vector<std::uint8_t>& bytes, std::string* why = nullptr);

}  // namespace zelgara
