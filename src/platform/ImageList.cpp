/*
 * Keeps named pictures, each with a texture made by the render device, under lowercased names.
 * images_ owns the loaded pictures, sources_ records the archive record each came from, and
 * onDemand_ holds records that are named but not read yet. AddFromArchive reads a record and hands
 * it to Add; AddOnDemand puts that off until Find first asks for the name. generation_ rises when
 * names are added or removed, and RecreateTextures walks sources_ to rebuild lost textures.
 */
#include "platform/ImageList.h"

namespace zelgara {

// RemoveAll destroys the textures through device_, so the device must outlive the list.
ImageList::~ImageList() { RemoveAll(); }

const Image* ImageList::Add(const ImageData& data, std::string name) {
    // A picture given from memory drops any older archive source and pending record. This keeps
    // RecreateTextures or a later Find from putting the old record back over it.
    sources_.erase(AsciiLower(name));
    onDemand_.erase(AsciiLower(name));
    auto& slot = images_[AsciiLower(name)];
    if (slot) {
        // Re-adding a name updates the image in place: fonts and scene
        // objects that hold it keep a valid picture.
        device_.DestroyTexture(slot->texture);
    } else {
        slot = std::make_unique<Image>();
        // Holders that found no picture under this name may find one now.
        ++generation_;
    }
    Image& image = *slot;
    image.name = std::move(name);
    image.width = data.width;
    image.height = data.height;
    image.patternWidth = data.patternWidth;
    image.patternHeight = data.patternHeight;
    image.patternCount = data.PatternCount();
    image.texture = device_.CreateTexture(data);
    return &image;
}

const Image* ImageList::AddFromArchive(const ArchiveReader& archive, std::string_view key,
                                       std::string name, std::string* error) {
    int index = archive.Find(key);
    if (index < 0 || archive.Type(index) != RecordType::Image) {
        if (error)
            *error = "media archive \"" + archive.Path() + "\" has no image \"" +
                     std::string(key) + "\"";
        return nullptr;
    }
    try {
        std::string why;
        auto data = ReadImageRecord(archive, index, &why);
        if (!data) {
            if (error)
                *error = "image \"" + std::string(key) + "\" of media archive \"" +
                         archive.Path() + "\" is damaged: " + why;
            return nullptr;
        }
        // Example: key "Logo" with no name is stored under "Logo" and found as "logo".
        std::string finalName = name.empty() ? archive.Key(index) : std::move(name);
        std::string lower = AsciiLower(finalName);
        const Image* image = Add(*data, std::move(finalName));
        // Set only after Add, which erases this entry. The Source name stays empty, since that
        // field is used only by unread images.
        sources_[lower] = Source{&archive, archive.Key(index), {}};
        return image;
    } catch (const ArchiveError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

void ImageList::AddOnDemand(const ArchiveReader& archive, std::string_view key, std::string name) {
    // With no name, the key is the name, so "Logo" pends as "logo".
    std::string lower = AsciiLower(name.empty() ? std::string(key) : name);
    if (images_.count(lower)) {
        // Replaced in place at once, so that pointers to it stay valid.
        AddFromArchive(archive, key, std::move(name));
        return;
    }
    onDemand_[std::move(lower)] = Source{&archive, std::string(key), name.empty() ? std::string(key) : std::move(name)};
    ++generation_;
}

const Image* ImageList::Find(std::string_view name) const {
    const std::string lower = AsciiLower(name);
    if (auto it = images_.find(lower); it != images_.end()) return it->second.get();
    auto pending = onDemand_.find(lower);
    if (pending == onDemand_.end()) return nullptr;
    // Copied out before the erase, which invalidates the iterator. A missing or damaged record
    // leaves the name gone, so later Finds return nullptr without reading again.
    const Source source = std::move(pending->second);
    onDemand_.erase(pending);
    // Reading the picture adds it: a change of the list, not of its meaning.
    return const_cast<ImageList*>(this)->AddFromArchive(*source.archive, source.key, source.name);
}

void ImageList::Remove(std::string_view name) {
    // Dropping a pending name still counts as a change for holders.
    if (onDemand_.erase(AsciiLower(name))) ++generation_;
    auto it = images_.find(AsciiLower(name));
    if (it == images_.end()) return;
    device_.DestroyTexture(it->second->texture);
    // Done before images_.erase(it), since it->first dies with the entry.
    sources_.erase(it->first);
    images_.erase(it);
    ++generation_;
}

void ImageList::RemoveAll() {
    for (auto& [name, image] : images_) device_.DestroyTexture(image->texture);
    images_.clear();
    sources_.clear();
    onDemand_.clear();
    ++generation_;
}

void ImageList::RecreateTextures() {
    for (auto& [lower, source] : sources_) {
        auto it = images_.find(lower);
        if (it == images_.end()) continue;
        try {
            const int index = source.archive->Find(source.key);
            auto data = index < 0 ? std::nullopt : ReadImageRecord(*source.archive, index);
            // A record now missing or damaged keeps the old texture. A throwing record is skipped,
            // so the others are still rebuilt.
            if (!data) continue;
            device_.DestroyTexture(it->second->texture);
            it->second->texture = device_.CreateTexture(*data);
        } catch (const ArchiveError&) {
        }
    }
}

}  // namespace zelgara
