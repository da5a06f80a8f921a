#pragma once
// Files in the persistent data folder (gun and character records, telemetry), by plain name.
//
// Names often come from data, so every name goes through SafeName before it becomes a path: a
// name with a path separator, "..", a control character, a leading '.', a ':' or more than
// 128 bytes is refused with a logged error naming it and the operation. The folder is flat: no
// directories are made or used inside it.
//
// Write is atomic: the content goes to a temporary file in the same folder, is flushed and
// synced, then renamed over the target, so a crash or kill leaves the old content or the new,
// never a mix. A temporary left by a killed write is named ".<name>.tmp" (a name SafeName
// refuses, so it never shows as a data file) and is reused by the next write of that name.
// Writing what the file already holds, as this writer left it, touches nothing: the menus
// save every record on each refresh, and each sync costs a disk flush.
//
// One writer per name at a time; Active() is the current World's, main thread only, like
// PlayerPrefs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fl {

class DataFiles {
public:
    static constexpr std::size_t kMaxNameLength = 128;

    // Files in `folder`, created on the first write when missing.
    explicit DataFiles(std::filesystem::path folder);
    // Files kept in memory only, with the same name rules: for tests and as the fallback.
    static DataFiles InMemory();

    bool Exists(std::string_view name) const;
    // The whole file; nullopt when it is absent (silently) or cannot be read (logged).
    std::optional<std::string> Read(std::string_view name) const;
    bool Write(std::string_view name, std::string_view content);
    // True when the file was there and is gone.
    bool Delete(std::string_view name);

    // `name` when it is safe as a file name in the folder, nullopt otherwise. Logs nothing:
    // the operations log a refusal with their own name.
    static std::optional<std::string> SafeName(std::string_view name);

    // Empty in memory.
    const std::filesystem::path& Folder() const { return folder_; }

    // The current World's data files (WorldStores): in memory until its booter sets a folder.
    // Do not keep the reference across a change of folder.
    static DataFiles& Active();

private:
    DataFiles() = default;
    std::optional<std::filesystem::path> Resolve(std::string_view name, std::string_view operation) const;
    bool WriteFile(const std::filesystem::path& target, std::string_view content);
    // True when `target` is the very file this writer last left for `name` and holds `content`.
    bool Unchanged(std::string_view name, const std::filesystem::path& target, std::string_view content) const;
    void Remember(std::string_view name, const std::filesystem::path& target, std::string_view content);

    std::filesystem::path folder_;
    bool inMemory_ = false;
    std::map<std::string, std::string, std::less<>> memory_;
    // What each write left on disk: the file's identity and a digest of its bytes.
    struct Written {
        uint64_t digest = 0;
        uint64_t size = 0;
        uint64_t device = 0;
        uint64_t inode = 0;
    };
    std::map<std::string, Written, std::less<>> written_;
};

}  // namespace fl
