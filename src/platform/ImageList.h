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

    const Image* Find(std::string_view name) const;
    int Count() const { return static_cast<int>(images_.size()); }
    void RemoveAll();

private:
    RenderDevice& device_;
    std::unordered_map<std::string, std::unique_ptr<Image>> images_;
};

}  // namespace zelgara
