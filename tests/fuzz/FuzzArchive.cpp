// The media archive container: the header and record table of an archive
// file, then every record read and decoded by its kind.
#include "FuzzSupport.h"
#include "platform/Archive.h"
#include "platform/BitmapFont.h"
#include "platform/ImageData.h"

#include <sys/mman.h>
#include <unistd.h>

using namespace zelgara;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader takes a path: the bytes go to an in-memory file.
    static const int fd = ::memfd_create("zelgara-fuzz-archive", MFD_CLOEXEC);
    if (fd < 0) fuzz::CheckingDevice::Fail("no in-memory file");
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != ssize_t(size))
        fuzz::CheckingDevice::Fail("cannot write the in-memory file");
    try {
        ArchiveReader archive("/proc/self/fd/" + std::to_string(fd));
        for (int i = 0; i < archive.Count(); ++i) {
            if (archive.Find(archive.Key(i)) < 0) fuzz::CheckingDevice::Fail("a key that is not found");
            try {
                std::vector<std::uint8_t> bytes = archive.Read(i);
                if (bytes.size() > MaxRawSize(archive.Type(i))) fuzz::CheckingDevice::Fail("record over its limit");
                switch (archive.Type(i)) {
                    case RecordType::Image: {
                        // The same record read straight into a picture must agree.
                        const auto whole = DecodeImage(bytes);
                        const auto split = ReadImageRecord(archive, i);
                        if (whole.has_value() != split.has_value() || (whole && whole->rgba != split->rgba))
                            fuzz::CheckingDevice::Fail("a picture read two ways differs");
                        break;
                    }
                    case RecordType::Cursor:
                        DecodeCursor(bytes);
                        break;
                    case RecordType::FontDescriptor:
                        BitmapFont::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
                        break;
                    default:
                        break;
                }
            } catch (const ArchiveError&) {
            }
        }
    } catch (const ArchiveError&) {
    }
    return 0;
}
