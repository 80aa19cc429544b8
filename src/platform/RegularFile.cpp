#include "platform/RegularFile.h"

#include "platform/Text1251.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <string>

namespace zelgara {

namespace {

// The descriptor when it is of a regular file (opened with O_NONBLOCK, which
// keeps open() from waiting for a writer on a FIFO and changes nothing for
// regular files); else it is closed and -1 returned.
int KeepIfRegular(int fd) {
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    // Reads of a regular file go on blocking as usual.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

int OpenRegular(const std::string& path) {
    if (path.find('\0') != std::string::npos) return -1;
    return KeepIfRegular(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
}

}  // namespace

std::FILE* OpenRegularFile(const std::string& path) {
    int fd = OpenRegular(path);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) ::close(fd);
    return f;
}

namespace {

// The folder that holds the last component of `path`, open, and that
// component; -1 when the folder cannot be reached. The player's files are
// named relative to the home folder, and there every folder on the way is
// opened without following a link (nor "..") so that a link planted in the
// home cannot lead reads or writes elsewhere. The folders of an absolute
// path are the caller's choice and are taken as they are.
struct Parent {
    int fd = -1;
    std::string leaf;
    Parent() = default;
    Parent(const Parent&) = delete;
    Parent& operator=(const Parent&) = delete;
    ~Parent() {
        if (fd >= 0) ::close(fd);
    }
};

bool OpenParent(const std::string& path, Parent& out) {
    errno = EINVAL;  // for the refusals below, which make no call that sets it
    if (path.empty() || path.find('\0') != std::string::npos || path.back() == '/') return false;
    const auto slash = path.find_last_of('/');
    out.leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    if (out.leaf == "." || out.leaf == "..") return false;
    errno = 0;
    const std::string folders = slash == std::string::npos ? "" : path.substr(0, slash);
    if (!path.empty() && path[0] == '/') {
        out.fd = ::open(folders.empty() ? "/" : folders.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return out.fd >= 0;
    }
    out.fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t pos = 0; out.fd >= 0 && pos < folders.size();) {
        std::size_t next = folders.find('/', pos);
        if (next == std::string::npos) next = folders.size();
        const std::string part = folders.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            errno = EINVAL;
            return false;
        }
        const int sub = ::openat(out.fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(out.fd);
        out.fd = sub;
    }
    return out.fd >= 0;
}

// A descriptor of the regular file itself (never through a link), or -1.
int OpenRegularNoFollow(const std::string& path) {
    Parent parent;
    if (!OpenParent(path, parent)) return -1;
    return KeepIfRegular(
        ::openat(parent.fd, parent.leaf.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // a full disk, a file-size limit, an I/O error
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    int fd = OpenRegularNoFollow(path);
    if (fd < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return bytes;
}

bool WriteRegularFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    Parent parent;
    if (!OpenParent(path, parent)) return false;
    // Without O_TRUNC: a special file must not be touched before the check.
    int fd = ::openat(parent.fd, parent.leaf.c_str(),
                      O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) == 0;
    ok = ok && WriteAll(fd, bytes);
    return ::close(fd) == 0 && ok;
}

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    Parent parent;
    if (!OpenParent(path, parent)) return false;
    const int dir = parent.fd;
    const char* leaf = parent.leaf.c_str();
    // A regular file or a link is replaced (the link itself, not what it
    // points at); a folder, FIFO or device put there is left alone.
    struct stat st;
    if (::fstatat(dir, leaf, &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return false;
    // The temporary file is made anew (O_EXCL, never through a link). Whatever
    // lies at its name (a stale file, a planted link, an empty folder) goes
    // first; should something stay there, another name is taken, so nothing
    // left beside the file can stop every later save.
    int fd = -1;
    std::string temporary;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = parent.leaf + (attempt == 0 ? ".tmp" : ".tmp" + std::to_string(attempt));
        if (::unlinkat(dir, temporary.c_str(), 0) != 0 && errno == EISDIR) ::unlinkat(dir, temporary.c_str(), AT_REMOVEDIR);
        fd = ::openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd < 0 && errno != EEXIST && errno != EISDIR && errno != ENOTDIR && errno != ELOOP) break;
    }
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::renameat(dir, temporary.c_str(), dir, leaf) != 0) {
        ::unlinkat(dir, temporary.c_str(), 0);
        return false;
    }
    // The rename itself reaches the disk with its folder.
    ::fsync(dir);
    return true;
}

bool RemoveFile(const std::string& path) {
    Parent parent;
    if (!OpenParent(path, parent)) return errno == ENOENT;
    struct stat st;
    if (::fstatat(parent.fd, parent.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) return false;
    return ::unlinkat(parent.fd, parent.leaf.c_str(), 0) == 0 || errno == ENOENT;
}

bool RenameFileIfFree(const std::string& from, const std::string& to) {
    Parent source, target;
    if (!OpenParent(from, source) || !OpenParent(to, target)) return false;
    struct stat st;
    if (::fstatat(source.fd, source.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
    if (::fstatat(target.fd, target.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return false;
    if (::renameat(source.fd, source.leaf.c_str(), target.fd, target.leaf.c_str()) != 0) return false;
    ::fsync(target.fd);
    return true;
}

void KeepRunningPastFileSizeLimit() { ::signal(SIGXFSZ, SIG_IGN); }

bool IsRegularFile(const std::string& path) {
    Parent parent;
    if (!OpenParent(path, parent)) return false;
    struct stat st;
    return ::fstatat(parent.fd, parent.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

namespace {

// The name as it may stand in a file name, in UTF-8 and in the single-byte
// form of older builds; nothing when it could lead elsewhere.
bool SaveNameForms(std::string_view name, std::string* utf8, std::string* singleByte) {
    if (name.empty() || name == "." || name == "..") return false;
    for (std::size_t pos = 0; pos < name.size();) {
        const std::size_t start = pos;
        const char32_t cp = NextCodepoint(name, pos);
        // Malformed bytes decode as U+FFFD, which has no single-byte form.
        if (cp < 0x20 || cp == 0x7F || cp == U'/' || cp == U'\\') return false;
        const std::string_view character = name.substr(start, pos - start);
        const std::string byte = Utf8ToCp1251(character);
        if (byte == "?" && cp != U'?') return false;
        if (utf8) *utf8 += character;
        if (singleByte) *singleByte += byte;
    }
    return true;
}

}  // namespace

std::optional<std::string> PlayerSavePath(std::string_view name) {
    std::string utf8;
    if (!SaveNameForms(name, &utf8, nullptr)) return std::nullopt;
    return "save/" + utf8 + ".sav";
}

std::optional<std::string> LegacyPlayerSavePath(std::string_view name) {
    std::string singleByte;
    if (!SaveNameForms(name, nullptr, &singleByte)) return std::nullopt;
    return "save/" + singleByte + ".sav";
}

}  // namespace zelgara
