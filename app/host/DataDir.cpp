/*
 * Works out per-user folders from environment variables, which are read again on each call and
 * count as unset when empty. Only PrepareDataDir creates anything on disk.
 */
#include "app/host/DataDir.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace fl::app {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "fieldline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "fieldline";
    return std::filesystem::current_path() / "fieldline-data";
}

std::filesystem::path DefaultCacheDir() {
    if (const char* own = std::getenv("FIELDLINE_CACHE_DIR"); own && *own) {
        // The match is exact: "off" gives an empty path, which Host::Open takes as no navmesh
        // cache, while "OFF" would name a relative folder.
        if (std::string_view(own) == "off") return {};
        return std::filesystem::path(own);
    }
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "fieldline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "fieldline";
    return {};
}

std::optional<std::filesystem::path> PrepareDataDir(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "cannot use data folder " + dir.string() + ": " + (ec ? ec.message() : "not a directory");
        return std::nullopt;
    }
    // An absolute path keeps pointing at the same folder if the process later changes its working
    // directory.
    return std::filesystem::absolute(dir);
}

}  // namespace fl::app
