/*
 * Reads and writes one media archive format: a fixed header, a CRC-checked record table, then each
 * record's bytes, either deflated or kept as they are. ArchiveReader's constructor opens the file,
 * checks the header and table and builds an index by lowercased key; nothing of a record is read
 * until Read or ReadSplit asks for it. Both check the record's size against MaxRawSize for its
 * kind and then go through Extract, which verifies the bytes. ArchiveWriter gathers records with
 * Add and lays them out in Save, which computes every data offset before writing anything.
 */
#include "platform/Archive.h"

#include "platform/RegularFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace zelgara {

namespace {

// Compared byte for byte with the first eight header bytes; there is no terminating zero.
constexpr char kMagic[8] = {'Z', 'L', 'G', 'A', 'R', 'C', '0', '2'};
// Values of the method field in each table entry; the reader refuses any other value.
constexpr std::uint32_t kStored = 0;
constexpr std::uint32_t kDeflated = 1;
// Key length, type, method, stored and raw sizes, check and offset.
constexpr std::size_t kEntryFixedSize = 2 + 4 * 5 + 8;
// 8 + 4 + 4 + 4 = 20 bytes: magic, record count, table size and table CRC. The table starts right
// after them.
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 4;
// No record of ours comes near this; anything larger is damage, and refusing
// it keeps a damaged table from asking for absurd allocations.
constexpr std::uint32_t kMaxRecordSize = 512u * 1024u * 1024u;
// 64 MiB: the reader refuses a larger table before it allocates the buffer to read it into.
constexpr std::uint32_t kMaxTableSize = 64u * 1024u * 1024u;

}  // namespace

// Caps are per kind: 67,108,884 bytes for pictures, 8 MiB for font descriptors and effects, 64 MiB
// for sounds, and 16 MiB for Data and any type value outside the listed cases.
std::uint64_t MaxRawSize(RecordType type) {
    // A picture of at most 4096 x 4096 pixels with its 20-byte header.
    constexpr std::uint64_t kPicture = 20 + 4096ull * 4096ull * 4;
    constexpr std::uint64_t kText = 8u * 1024u * 1024u;
    constexpr std::uint64_t kSound = 64u * 1024u * 1024u;
    switch (type) {
        case RecordType::Image:
        case RecordType::Cursor:
            return kPicture;
        case RecordType::FontDescriptor:
        case RecordType::Effect:
            return kText;
        case RecordType::Sound:
            return kSound;
        case RecordType::Data:
            break;
    }
    return 2 * kText;
}

namespace {

// Little-endian, as in every integer of the format: bytes 01 00 00 00 give 1.
std::uint32_t GetU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// Passing an earlier result as start continues that CRC, so a buffer checked in two pieces gets
// the same value as checked whole. Extract relies on this for a head and its rest.
std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t start = 0) {
    uLong crc = start;
    // zlib takes uInt lengths; feed in slices so any size works.
    while (size > 0) {
        // Slices of at most 1 GiB fit in a uInt.
        uInt chunk = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        crc = crc32(crc, data, chunk);
        data += chunk;
        size -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

// Bounds-checked cursor over the table bytes.
class TableCursor {
public:
    // Keeps a reference, so the vector must outlive the cursor; in the constructor it is a local
    // that does.
    TableCursor(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool Take(std::size_t n, const std::uint8_t*& out) {
        // Written as a subtraction so a huge n cannot wrap around; pos_ never passes the size, so
        // the subtraction cannot wrap either.
        if (bytes_.size() - pos_ < n) return false;
        out = bytes_.data() + pos_;
        pos_ += n;
        return true;
    }
    bool U16(std::uint16_t& v) {
        const std::uint8_t* p;
        if (!Take(2, p)) return false;
        v = std::uint16_t(p[0] | p[1] << 8);
        return true;
    }
    bool U32(std::uint32_t& v) {
        const std::uint8_t* p;
        if (!Take(4, p)) return false;
        v = GetU32(p);
        return true;
    }
    bool U64(std::uint64_t& v) {
        std::uint32_t lo, hi;
        if (!U32(lo) || !U32(hi)) return false;
        v = std::uint64_t(hi) << 32 | lo;
        return true;
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_ = 0;
};

}  // namespace

// Only A to Z change, so the bytes of multi-byte UTF-8 characters pass through untouched.
std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Splits at the first bar, so the key may itself contain bars: " a.arc | pics|x " gives "a.arc"
// and "pics|x". Only spaces and tabs are trimmed.
bool SplitRecordRef(std::string_view ref, std::string& archivePath, std::string& key) {
    auto bar = ref.find('|');
    if (bar == std::string_view::npos) return false;
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return std::string(s);
    };
    archivePath = trim(ref.substr(0, bar));
    key = trim(ref.substr(bar + 1));
    return true;
}

ArchiveReader::ArchiveReader(std::string path) : path_(std::move(path)) {
    // Only a regular file: a FIFO in the data folder must not block start-up.
    file_ = OpenRegularFile(path_);
    if (!file_) throw ArchiveError("cannot open media archive \"" + path_ + "\"");

    // Closes the file before throwing, because the destructor does not run for a constructor that
    // throws.
    auto fail = [this](const std::string& why) {
        std::fclose(file_);
        file_ = nullptr;
        throw ArchiveError("media archive \"" + path_ + "\" is damaged: " + why);
    };

    // The file size bounds the table and every record's extent.
    if (std::fseek(file_, 0, SEEK_END) != 0) fail("cannot seek");
    long size = std::ftell(file_);
    if (size < 0) fail("cannot tell its size");
    fileSize_ = static_cast<std::uint64_t>(size);
    std::rewind(file_);

    std::uint8_t header[kHeaderSize];
    if (fileSize_ < kHeaderSize || std::fread(header, 1, kHeaderSize, file_) != kHeaderSize)
        fail("too short for a header");
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) fail("not a Zelgara archive");
    std::uint32_t count = GetU32(header + 8);
    std::uint32_t tableSize = GetU32(header + 12);
    std::uint32_t tableCrc = GetU32(header + 16);
    // Written as a subtraction so that fileSize_ - kHeaderSize cannot wrap around; fileSize_ is
    // already known to be at least the header size.
    if (tableSize > kMaxTableSize || tableSize > fileSize_ - kHeaderSize)
        fail("record table runs past the end of the file");

    std::vector<std::uint8_t> table(tableSize);
    if (tableSize && std::fread(table.data(), 1, tableSize, file_) != tableSize)
        fail("record table cannot be read");
    // The checksum covers the whole table before any entry is parsed, so a damaged table fails
    // here rather than partway through.
    if (Crc(table.data(), table.size()) != tableCrc) fail("record table checksum mismatch");

    TableCursor cur(table);
    // Each entry takes at least its fixed part, which bounds a plausible count.
    if (count > tableSize / kEntryFixedSize + 1) fail("record count does not fit the table");
    entries_.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t keyLen = 0;
        const std::uint8_t* keyBytes = nullptr;
        Entry e;
        std::uint32_t type = 0;  // set before use; clang cannot see that fail() throws
        if (!cur.U16(keyLen) || !cur.Take(keyLen, keyBytes) || !cur.U32(type) || !cur.U32(e.method) ||
            !cur.U32(e.storedSize) || !cur.U32(e.rawSize) || !cur.U32(e.check) || !cur.U64(e.offset))
            fail("record table is truncated at record " + std::to_string(i));
        e.key.assign(reinterpret_cast<const char*>(keyBytes), keyLen);
        e.type = static_cast<RecordType>(type);
        // The offset is compared before the subtraction, so fileSize_ - e.offset cannot wrap.
        if (e.storedSize > kMaxRecordSize || e.rawSize > kMaxRecordSize ||
            e.offset > fileSize_ || e.storedSize > fileSize_ - e.offset)
            fail("record \"" + e.key + "\" lies outside the file");
        if (e.method != kStored && e.method != kDeflated)
            fail("record \"" + e.key + "\" is kept in an unknown way");
        if (e.method == kStored && e.storedSize != e.rawSize)
            fail("record \"" + e.key + "\" has two sizes but is kept as it is");
        // emplace does not overwrite, so when two keys differ only in case, Find returns the first
        // of them.
        byKey_.emplace(AsciiLower(e.key), static_cast<int>(entries_.size()));
        entries_.push_back(std::move(e));
    }
    // After exactly count entries the table must be used up.
    if (!cur.AtEnd()) fail("record table has trailing bytes");
}

ArchiveReader::~ArchiveReader() {
    if (file_) std::fclose(file_);
}

const std::string& ArchiveReader::Key(int index) const {
    // A static reference stays valid for the caller when the index is out of range.
    static const std::string empty;
    if (index < 0 || index >= Count()) return empty;
    return entries_[static_cast<std::size_t>(index)].key;
}

RecordType ArchiveReader::Type(int index) const {
    if (index < 0 || index >= Count()) return RecordType::Data;
    return entries_[static_cast<std::size_t>(index)].type;
}

std::uint32_t ArchiveReader::RawSize(int index) const {
    if (index < 0 || index >= Count()) return 0;
    return entries_[static_cast<std::size_t>(index)].rawSize;
}

int ArchiveReader::Find(std::string_view key) const {
    auto it = byKey_.find(AsciiLower(key));
    return it == byKey_.end() ? -1 : it->second;
}

std::vector<std::uint8_t> ArchiveReader::Read(std::string_view key) const {
    int index = Find(key);
    if (index < 0)
        throw ArchiveError("media archive \"" + path_ + "\" has no record \"" +
                           std::string(key) + "\"");
    return Read(index);
}

const ArchiveReader::Entry& ArchiveReader::EntryFor(int index) const {
    if (index < 0 || index >= Count())
        throw ArchiveError("media archive \"" + path_ + "\" has no record number " + std::to_string(index));
    return entries_[static_cast<std::size_t>(index)];
}

void ArchiveReader::Damaged(const Entry& e, const std::string& why) const {
    throw ArchiveError("record \"" + e.key + "\" of media archive \"" + path_ + "\" is damaged: " + why);
}

bool ArchiveReader::Deflated(int index) const { return EntryFor(index).method == kDeflated; }

// For stored records the CRC is computed over head then rest, chained. Deflated records go through
// the reused buffer stored_ and are inflated straight into the two targets. Damaged throws, so the
// caller's buffers are complete only when this returns.
void ArchiveReader::Extract(const Entry& e, std::uint8_t* head, std::size_t headSize, std::uint8_t* rest) const {
    const std::size_t restSize = e.rawSize - headSize;
    // The cast to long limits offsets to what fseek can reach on the platform.
    if (std::fseek(file_, static_cast<long>(e.offset), SEEK_SET) != 0) Damaged(e, "cannot be read");
    if (e.method == kStored) {
        // Already compressed files (MP3) are kept as they are, with a CRC-32.
        if ((headSize && std::fread(head, 1, headSize, file_) != headSize) ||
            (restSize && std::fread(rest, 1, restSize, file_) != restSize))
            Damaged(e, "cannot be read");
        if (Crc(rest, restSize, Crc(head, headSize, 0)) != e.check) Damaged(e, "checksum mismatch");
        return;
    }
    // The buffer only ever grows, so reading records of similar size one after another reuses the
    // same memory.
    if (stored_.size() < e.storedSize) stored_.resize(e.storedSize);
    if (e.storedSize && std::fread(stored_.data(), 1, e.storedSize, file_) != e.storedSize)
        Damaged(e, "cannot be read");
    // Inflated straight to where the bytes stay; the stream's own Adler-32
    // is checked when it ends.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) Damaged(e, "cannot be decompressed");
    z.next_in = stored_.data();
    z.avail_in = static_cast<uInt>(e.storedSize);
    int status = Z_OK;
    std::uint8_t spare = 0;
    // The first pass fills the head and the second the rest. If the stream ends early or fails,
    // the loop stops and the size check below rejects the record.
    for (int part = 0; part < 2 && status == Z_OK; ++part) {
        std::uint8_t* out = part == 0 ? head : rest;
        const std::size_t size = part == 0 ? headSize : restSize;
        // A part of size zero gets a one-byte dummy target with avail_out 0, so the while loop
        // does not call inflate for it.
        z.next_out = size ? out : &spare;
        z.avail_out = static_cast<uInt>(size);
        while (status == Z_OK && z.avail_out > 0) status = inflate(&z, Z_SYNC_FLUSH);
        if (part == 1 && status == Z_OK) {
            // Everything is out: the stream must end here, with nothing more.
            z.next_out = &spare;
            z.avail_out = 1;
            // One spare byte of room: a valid stream reports Z_STREAM_END without using it. Any
            // extra output would make total_out rawSize + 1, and the check below would fail.
            status = inflate(&z, Z_FINISH);
        }
    }
    // Both the end of the stream, which includes zlib's Adler-32 check, and the exact byte count
    // must hold.
    const bool whole = status == Z_STREAM_END && z.total_out == e.rawSize;
    inflateEnd(&z);
    if (!whole) Damaged(e, "cannot be decompressed");
}

std::vector<std::uint8_t> ArchiveReader::Read(int index) const {
    const Entry& e = EntryFor(index);
    // A few bytes can inflate to hundreds of megabytes: what a record may
    // hold is bounded by its kind before anything is allocated.
    if (e.rawSize > MaxRawSize(e.type)) Damaged(e, "larger than a record of its kind can be");
    // Allocated only after the size has passed the cap for its kind.
    std::vector<std::uint8_t> raw(e.rawSize);
    Extract(e, nullptr, 0, raw.data());
    return raw;
}

bool ArchiveReader::ReadSplit(int index, std::uint8_t* head, std::size_t headSize, PixelBytes& rest) const {
    const Entry& e = EntryFor(index);
    if (e.rawSize > MaxRawSize(e.type)) Damaged(e, "larger than a record of its kind can be");
    // Checked after the size cap, so an oversized record throws before it can return false.
    if (e.rawSize < headSize) return false;
    rest.resize(e.rawSize - headSize);
    Extract(e, head, headSize, rest.data());
    return true;
}

void ArchiveWriter::Add(std::string key, RecordType type, const std::vector<std::uint8_t>& bytes) {
    Record r;
    r.key = std::move(key);
    r.type = type;
    r.rawSize = static_cast<std::uint32_t>(bytes.size());
    // compressBound gives the worst case, so compress2 cannot run out of room; bound is then cut
    // down to the actual size.
    uLongf bound = compressBound(static_cast<uLong>(bytes.size()));
    r.stored.resize(bound);
    if (compress2(r.stored.data(), &bound, bytes.data(), static_cast<uLong>(bytes.size()), 9) !=
        Z_OK)
        throw ArchiveError("cannot compress record \"" + r.key + "\"");
    r.stored.resize(bound);
    // A record that does not shrink is also kept as it is. The CRC is then its check, because
    // there is no zlib stream to carry one.
    if (type == RecordType::Sound || r.stored.size() >= bytes.size()) {
        // Sounds come compressed already: deflating them again saves next to
        // nothing and costs every start-up the time to inflate them.
        r.method = kStored;
        r.check = Crc(bytes.data(), bytes.size());
        r.stored = bytes;
    } else {
        r.method = kDeflated;
        // The zlib stream carries its own Adler-32, which the reader checks when the stream ends.
        r.check = 0;
    }
    records_.push_back(std::move(r));
}

void ArchiveWriter::Save(const std::string& path) const {
    std::vector<std::uint8_t> table;
    // Table sizes are summed first (30 bytes plus the key per record) so the first record's offset
    // is known while the table is being built.
    std::uint64_t tableSize = 0;
    for (const Record& r : records_) tableSize += kEntryFixedSize + r.key.size();
    std::uint64_t offset = kHeaderSize + tableSize;
    for (const Record& r : records_) {
        PutU16(table, static_cast<std::uint16_t>(r.key.size()));
        table.insert(table.end(), r.key.begin(), r.key.end());
        PutU32(table, static_cast<std::uint32_t>(r.type));
        PutU32(table, r.method);
        PutU32(table, static_cast<std::uint32_t>(r.stored.size()));
        PutU32(table, r.rawSize);
        PutU32(table, r.check);
        PutU64(table, offset);
        offset += r.stored.size();
    }
    std::vector<std::uint8_t> header(kMagic, kMagic + 8);
    PutU32(header, static_cast<std::uint32_t>(records_.size()));
    PutU32(header, static_cast<std::uint32_t>(table.size()));
    PutU32(header, Crc(table.data(), table.size()));

    // Written to a side file and renamed over the path only after every write and the close
    // succeed, so an existing archive is not replaced by a partial one.
    std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) throw ArchiveError("cannot write media archive \"" + path + "\"");
    auto write = [f](const std::vector<std::uint8_t>& bytes) {
        return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    };
    bool ok = write(header) && write(table);
    for (const Record& r : records_) ok = ok && write(r.stored);
    // fclose is checked because buffered writes can fail only when they are flushed.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        throw ArchiveError("cannot write media archive \"" + path + "\"");
    }
}

}  // namespace zelgara
