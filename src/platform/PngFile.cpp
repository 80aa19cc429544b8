/*
 * Writes RGBA pictures as PNG files through stb_image_write, built here as a static implementation
 * with its warnings silenced.
 */
#include "platform/PngFile.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace zelgara {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The size is computed in size_t: a 2 x 3 picture needs 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4)
        return false;
    // Each row is width * 4 bytes; a zero result from stbi_write_png means failure.
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace zelgara
