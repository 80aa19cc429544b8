#pragma once

#include "platform/PixelBytes.h"
#include "platform/RecordTypes.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelgara {

// Raised when an archive cannot be opened or a record cannot be read. The
// message always names the archive file, and the record when there is one.
class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Our media container. Layout (all integers little-endian):
//   "ZLGARC02"                        magic
//   u32 record count, u32 table size, u32 table CRC-32
//   table: per record u16 key length, key (UTF-8), u32 type, u32 method,
//          u32 stored size, u32 raw size, u32 check, u64 data offset
//   record data: method 1 a zlib stream (its own Adler-32 is the record's
//          check; `check` is 0), method 0 the bytes as they are (files that
//          are compressed already, such as MP3; `check` is their CRC-32)
// The table is read when the archive opens; records are read on demand,
// each checked once.
class ArchiveReader {
public:
    // Throws ArchiveError when the file is missing, short or damaged.
    explicit ArchiveReader(std::string path);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    const std::string& Path() const { return path_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    const std::string& Key(int index) const;
    RecordType Type(int index) const;
    // Index of the record with this key (case-insensitive), or -1.
    int Find(std::string_view key) const;

    // Throws ArchiveError (naming the archive and the record) when the record
    // is damaged or the index is out of range.
    std::vector<std::uint8_t> Read(int index) const;
    std::vector<std::uint8_t> Read(std::string_view key) const;
    // The record's first `headSize` bytes into `head`, the rest into `rest`
    // (a picture's header and its pixels, each where it will stay). False
    // when the record is shorter than the head; throws as Read does.
    bool ReadSplit(int index, std::uint8_t* head, std::size_t headSize, PixelBytes& rest) const;
    // Whether the record is kept deflated (else as it is).
    bool Deflated(int index) const;
    // The record's size once inflated, as its entry gives it (0 for no such record).
    std::uint32_t RawSize(int index) const;

private:
    struct Entry {
        std::string key;
        RecordType type;
        std::uint32_t method;
        std::uint32_t storedSize;
        std::uint32_t rawSize;
        std::uint32_t check;
        std::uint64_t offset;
    };
    const Entry& EntryFor(int index) const;
    // Reads the record into two places: the first `headSize` bytes, then
    // the rest.
    void Extract(const Entry& e, std::uint8_t* head, std::size_t headSize, std::uint8_t* rest) const;
    [[noreturn]] void Damaged(const Entry& e, const std::string& why) const;

    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint64_t fileSize_ = 0;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> byKey_;
    // The deflated bytes of the record being read, kept between reads.
    mutable std::vector<std::uint8_t> stored_;
};

// Writes an archive in the format above; used by the media tools and tests.
class ArchiveWriter {
public:
    void Add(std::string key, RecordType type, const std::vector<std::uint8_t>& bytes);
    // Throws ArchiveError when the file cannot be written.
    void Save(const std::string& path) const;

private:
    struct Record {
        std::string key;
        RecordType type;
        std::uint32_t method;
        std::uint32_t rawSize;
        std::uint32_t check;
        std::vector<std::uint8_t> stored;
    };
    std::vector<Record> records_;
};

// The largest inflated size a record of this kind can need; larger records
// are refused as damaged without being inflated.
std::uint64_t MaxRawSize(RecordType type);

// "archive path | key" names one record; the key is trimmed. Returns false
// when there is no bar.
bool SplitRecordRef(std::string_view ref, std::string& archivePath, std::string& key);

std::string AsciiLower(std::string_view text);

}  // namespace zelgara
