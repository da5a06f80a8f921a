#pragma once
// Where a player's game keeps its data: $XDG_DATA_HOME/fieldline, else ~/.local/share/fieldline.
#include <filesystem>
#include <optional>
#include <string>

namespace fl::app {

std::filesystem::path DefaultDataDir();
// Where what can be rebuilt at will is kept (baked navmeshes): $FIELDLINE_CACHE_DIR, else
// $XDG_CACHE_HOME/fieldline, else ~/.cache/fieldline. Empty when FIELDLINE_CACHE_DIR is "off".
std::filesystem::path DefaultCacheDir();
// Creates the folder when missing; empty with `error` set when that fails.
std::optional<std::filesystem::path> PrepareDataDir(const std::filesystem::path& dir, std::string& error);

}  // namespace fl::app
