/*
 * Builds bitmap fonts from an archive descriptor record plus an already loaded glyph image, and
 * keeps them in insertion order. Each font is reachable by index or by a case-insensitive name.
 * Add checks the image first, then the descriptor record, then parses it; each failure returns -1
 * and, when asked, a message.
 */
#include "platform/FontList.h"

namespace zelgara {

int FontList::Add(const ArchiveReader& archive, std::string_view descriptorKey,
                  std::string_view glyphImageName, const ImageList& images, std::string* error) {
    // The image must already be in `images`; the font keeps a pointer to it through SetGlyphImage.
    const Image* image = images.Find(glyphImageName);
    if (!image) {
        if (error) *error = "font image \"" + std::string(glyphImageName) + "\" is not loaded";
        return -1;
    }
    int index = archive.Find(descriptorKey);
    if (index < 0) {
        if (error)
            *error = "media archive \"" + archive.Path() + "\" has no font descriptor \"" +
                     std::string(descriptorKey) + "\"";
        return -1;
    }
    // Only ArchiveError from reading the record is caught here.
    try {
        auto bytes = archive.Read(index);
        std::string why;
        auto font = BitmapFont::Parse(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why);
        if (!font) {
            if (error)
                *error = "font descriptor \"" + std::string(descriptorKey) + "\" of \"" +
                         archive.Path() + "\" is malformed: " + why;
            return -1;
        }
        std::string name(glyphImageName);
        // The suffix test ignores case and needs a name longer than 6, so a name that is exactly
        // ".image" is kept whole.
        if (name.size() > 6 && AsciiLower(name.substr(name.size() - 6)) == ".image")
            name.resize(name.size() - 6);
        font->SetName(std::move(name));
        font->SetGlyphImage(image);
        // Each font sits behind its own unique_ptr, so pointers from Get and Find stay valid when
        // the vector grows.
        fonts_.push_back(std::make_unique<BitmapFont>(std::move(*font)));
        // The new font is last, so its index is Count() - 1.
        return Count() - 1;
    } catch (const ArchiveError& e) {
        if (error) *error = e.what();
        return -1;
    }
}

BitmapFont* FontList::Get(int index) {
    // Any index outside 0..Count()-1 gives nullptr.
    return index >= 0 && index < Count() ? fonts_[std::size_t(index)].get() : nullptr;
}

const BitmapFont* FontList::Get(int index) const {
    return index >= 0 && index < Count() ? fonts_[std::size_t(index)].get() : nullptr;
}

BitmapFont* FontList::Find(std::string_view name) {
    // Names are compared in lower case; with duplicate names the earliest font added wins.
    std::string key = AsciiLower(name);
    for (auto& font : fonts_)
        if (AsciiLower(font->Name()) == key) return font.get();
    return nullptr;
}

}  // namespace zelgara
