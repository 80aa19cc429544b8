#pragma once

#include "platform/Archive.h"
#include "platform/Image.h"
#include "platform/RenderDevice.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelgara {

// Images by name. Names are matched case-insensitively; adding a name that
// is already there replaces its picture in place, so pointers to it stay
// valid. Pointers stay valid until RemoveAll.
class ImageList {
public:
    explicit ImageList(RenderDevice& device) : device_(device) {}
    ~ImageList();
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    const Image* Add(const ImageData& data, std::string name);
    // Adds the image record `key` under its key, or under `name` when given.
    // A missing or damaged record is skipped (nullptr) and `error`, when
    // given, says why, naming the archive and the record.
    const Image* AddFromArchive(const ArchiveReader& archive, std::string_view key,
                                std::string name = {}, std::string* error = nullptr);

    // Names the image record `key` under `name` without reading it yet: the
    // first Find of that name reads it (or finds nothing, if the record is
    // missing or damaged). For lists of which only a few pictures are ever
    // shown, such as a dialog engine's. `archive` must outlive the list.
    void AddOnDemand(const ArchiveReader& archive, std::string_view key, std::string name);

    const Image* Find(std::string_view name) const;
    int Count() const { return static_cast<int>(images_.size() + onDemand_.size()); }
    // Removing invalidates pointers to the removed images; holders that
    // cache a pointer compare Generation() (which changes on every removal
    // and every new name) to know when to look again.
    void Remove(std::string_view name);
    void RemoveAll();
    std::uint64_t Generation() const { return generation_; }

    // Makes every texture anew from the archive records the images came
    // from, after the renderer lost them. Images added from memory keep
    // their (lost) texture.
    void RecreateTextures();

private:
    struct Source {
        const ArchiveReader* archive = nullptr;
        std::string key;
        std::string name;  // only for images not read yet
    };
    RenderDevice& device_;
    std::unordered_map<std::string, std::unique_ptr<Image>> images_;
    std::unordered_map<std::string, Source> sources_;
    // Named but not read yet; reading one changes the list, which Find may do.
    mutable std::unordered_map<std::string, Source> onDemand_;
    std::uint64_t generation_ = 0;
};

}  // namespace zelgara
