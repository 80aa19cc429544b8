#pragma once

#include "platform/RenderDevice.h"

#include <string>

namespace zelgara {

// An image of the image list: its frame layout and its texture.
struct Image {
    std::string name;
    int width = 0;
    int height = 0;
    int patternWidth = 0;
    int patternHeight = 0;
    int patternCount = 0;
    TextureId texture = 0;

    int Columns() const { return patternWidth > 0 ? width / patternWidth : 0; }
};

}  // namespace zelgara
