#pragma once

#include "platform/Archive.h"
#include "platform/BitmapFont.h"
#include "platform/ImageList.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelgara {

// Fonts by index (in the order they were added) and by name.
class FontList {
public:
    // Adds the font whose descriptor is record `descriptorKey` of `archive`
    // and whose glyphs are the image `glyphImageName` of `images`. The font
    // takes the image's name without ".image" as its name. Returns its index,
    // or -1 when the glyph image is not in the list or the descriptor is
    // missing or malformed (`error` then says why).
    int Add(const ArchiveReader& archive, std::string_view descriptorKey,
            std::string_view glyphImageName, const ImageList& images, std::string* error = nullptr);

    BitmapFont* Get(int index);
    const BitmapFont* Get(int index) const;
    BitmapFont* Find(std::string_view name);
    int Count() const { return static_cast<int>(fonts_.size()); }
    void RemoveAll() { fonts_.clear(); }

private:
    std::vector<std::unique_ptr<BitmapFont>> fonts_;
};

}  // namespace zelgara
