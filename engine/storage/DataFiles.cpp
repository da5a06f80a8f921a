/*
 * Keeps named files in one flat folder, or in a map when in memory. Exists, Read, Write and Delete
 * first pass their name through Resolve, which gives a path or logs a refusal. Write then asks
 * Unchanged whether the disk already holds the content; if not, WriteFile replaces the file
 * through a temporary and Remember records its identity and digest for the next comparison. Write
 * and Delete drop the old record before they change the disk, so a failure leaves no stale one.
 */
#include "engine/storage/DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/WorldStores.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

// The first rule that matches gives the reason: "a/../b" is reported for its "..", not for its
// separator. nullptr means the name passes.
const char* NameProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > DataFiles::kMaxNameLength) return "the name is longer than 128 bytes";
    if (name.front() == '.') return "the name starts with '.'";
    if (name.find("..") != std::string_view::npos) return "the name contains \"..\"";
    // Unsigned, because with a signed char the bytes of UTF-8 letters would be negative and count
    // as control characters.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') return "the name contains a path separator";
        if (c == ':') return "the name contains ':'";
        if (c < 0x20 || c == 0x7f) return "the name contains a control character";
    }
    return nullptr;
}

// A name fit for a log line: control bytes escaped, long names cut.
std::string Printable(std::string_view name) { return Log::Printable(name, 160); }

// Reads errno at the moment of the call, so nothing that may change errno can come between the
// failure and this.
std::string Errno() { return std::strerror(errno); }

// write may take less than it was given: if 4096 of 10000 bytes go out, the next round sends the
// other 5904. Empty content succeeds without a call.
bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        content.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Only a quick filter for Unchanged, which still compares the bytes when digests match.
uint64_t Digest(std::string_view content) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : content) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The whole file into `out`; false when it cannot be read.
bool ReadAll(const fs::path& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[8192];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // An error and the end of the file both leave the loop, so the descriptor is closed either
        // way; after an error `out` may hold part of the file.
        if (n < 0) ok = false;
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

}  // namespace

// "data/" has no filename, so its parent path "data" is kept; the root "/" has no relative part
// and stays as it is.
DataFiles::DataFiles(fs::path folder) : folder_(std::move(folder)) {
    // "data/" and "data" must resolve alike.
    if (!folder_.has_filename() && folder_.has_relative_path()) folder_ = folder_.parent_path();
}

DataFiles DataFiles::InMemory() {
    DataFiles files;
    files.inMemory_ = true;
    return files;
}

std::optional<std::string> DataFiles::SafeName(std::string_view name) {
    if (NameProblem(name)) return std::nullopt;
    return std::string(name);
}

// In memory the result is an engaged optional holding an empty path, so callers must test the
// optional, not the path. `operation` only words the log line.
std::optional<fs::path> DataFiles::Resolve(std::string_view name, std::string_view operation) const {
    const char* problem = NameProblem(name);
    fs::path path;
    if (!problem && !inMemory_) {
        const fs::path file{std::string(name)};
        path = folder_ / file;
        // Seen from the folder, the normalized path must be the name itself: "data/gun.json"
        // relative to "data" gives back "gun.json".
        if (path.lexically_normal().lexically_relative(folder_.lexically_normal()) != file)
            problem = "the name leaves the data folder";
    }
    if (problem) {
        Log::Error("Data files: refused to " + std::string(operation) + " '" + Printable(name) + "': " + problem);
        return std::nullopt;
    }
    return path;
}

bool DataFiles::Exists(std::string_view name) const {
    const auto path = Resolve(name, "check");
    if (!path) return false;
    if (inMemory_) return memory_.find(name) != memory_.end();
    std::error_code ec;
    // The error_code overload answers false for a missing file or a failed lookup instead of
    // throwing.
    return fs::is_regular_file(*path, ec);
}

std::optional<std::string> DataFiles::Read(std::string_view name) const {
    const auto path = Resolve(name, "read");
    if (!path) return std::nullopt;
    if (inMemory_) {
        const auto it = memory_.find(name);
        return it == memory_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::error_code ec;
    const fs::file_status status = fs::status(*path, ec);
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (status.type() != fs::file_type::regular) {
        Log::Error("Data files: cannot read " + path->string() + ": not a regular file");
        return std::nullopt;
    }
    // Opened at the end so that tellg gives the size; the string is sized once and filled from the
    // start.
    std::ifstream in(*path, std::ios::binary | std::ios::ate);
    std::string content;
    if (in) {
        content.resize(static_cast<size_t>(in.tellg()));
        in.seekg(0);
        in.read(content.data(), static_cast<std::streamsize>(content.size()));
    }
    // Catches a failed open and a short read alike, since read sets the fail state when fewer
    // bytes arrive than asked for.
    if (!in) {
        Log::Error("Data files: cannot read " + path->string() + ": " + Errno());
        return std::nullopt;
    }
    return content;
}

bool DataFiles::Write(std::string_view name, std::string_view content) {
    const auto path = Resolve(name, "write");
    if (!path) return false;
    if (inMemory_) {
        memory_.insert_or_assign(std::string(name), std::string(content));
        return true;
    }
    if (Unchanged(name, *path, content)) return true;
    // Forgotten before the attempt: if WriteFile fails, the next Write finds no record and goes to
    // the disk again.
    const auto it = written_.find(name);
    if (it != written_.end()) written_.erase(it);
    if (!WriteFile(*path, content)) return false;
    Remember(name, *path, content);
    return true;
}

bool DataFiles::Unchanged(std::string_view name, const fs::path& target, std::string_view content) const {
    const auto it = written_.find(name);
    // Cheapest tests first: a new name, another size or another digest is settled without touching
    // the disk.
    if (it == written_.end() || it->second.size != content.size() || it->second.digest != Digest(content)) return false;
    struct stat now {};
    // A file renamed over the target shows as another inode, and a changed length shows in the
    // size.
    if (::stat(target.c_str(), &now) != 0 || !S_ISREG(now.st_mode) ||
        static_cast<uint64_t>(now.st_dev) != it->second.device ||
        static_cast<uint64_t>(now.st_ino) != it->second.inode || static_cast<uint64_t>(now.st_size) != content.size())
        return false;
    // The bytes themselves, in case something else rewrote the file in place.
    std::string onDisk;
    onDisk.reserve(content.size());
    return ReadAll(target, onDisk) && onDisk == content;
}

void DataFiles::Remember(std::string_view name, const fs::path& target, std::string_view content) {
    struct stat now {};
    // Without a record the next Write simply writes the file again.
    if (::stat(target.c_str(), &now) != 0) return;
    written_.insert_or_assign(
        std::string(name),
        Written{Digest(content), content.size(), static_cast<uint64_t>(now.st_dev), static_cast<uint64_t>(now.st_ino)});
}

bool DataFiles::WriteFile(const fs::path& target, std::string_view content) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        Log::Error("Data files: cannot write " + target.string() + ": cannot create the folder: " + ec.message());
        return false;
    }
    // "gun.json" goes through ".gun.json.tmp". It sits beside the target because rename cannot
    // cross file systems.
    std::string tempName = ".";
    tempName += target.filename().string();
    tempName += ".tmp";
    const fs::path temp = folder_ / tempName;
    // Logs before unlink, which could overwrite the errno being reported.
    auto fail = [&](std::string_view what) {
        Log::Error("Data files: cannot write " + target.string() + ": " + std::string(what) + ": " + Errno() +
                   "; the previous content is kept");
        ::unlink(temp.c_str());
        return false;
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + temp.string());
    // Synced before the rename; otherwise the new name could reach the disk ahead of the bytes and
    // a power cut could leave a partial file.
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    // close may change errno, so the cause of a failed write or sync is saved and put back. If
    // only close fails, its own errno is reported.
    const int savedErrno = errno;
    if (::close(fd) != 0 || !written) {
        if (!written) errno = savedErrno;
        return fail("cannot write " + temp.string());
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("cannot rename " + temp.string() + " over it");
    // The rename itself must reach the disk for the new content to survive a power cut.
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target already holds the new content here, so a folder that cannot be opened does not
    // turn the write into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool DataFiles::Delete(std::string_view name) {
    const auto path = Resolve(name, "delete");
    if (!path) return false;
    if (inMemory_) return memory_.erase(std::string(name)) > 0;
    if (const auto it = written_.find(name); it != written_.end()) written_.erase(it);
    std::error_code ec;
    // Looks at a symbolic link itself, not at what it points to, so a dangling link counts as
    // present and the link is what gets removed.
    const fs::file_status status = fs::symlink_status(*path, ec);
    if (status.type() == fs::file_type::not_found) return false;
    if (status.type() == fs::file_type::directory) {
        Log::Error("Data files: refused to delete " + path->string() + ": it is a directory");
        return false;
    }
    if (!fs::remove(*path, ec) || ec) {
        Log::Error("Data files: cannot delete " + path->string() + ": " + ec.message());
        return false;
    }
    return true;
}

DataFiles& DataFiles::Active() { return WorldStores::Current().dataFiles(); }

}  // namespace fl
