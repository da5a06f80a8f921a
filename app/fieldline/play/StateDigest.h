#pragma once
// Short fingerprints of a run's end state, printed by the report and compared by replays.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fl::app {

// FNV-1a, 64 bits.
uint64_t Fnv1a(std::string_view bytes, uint64_t hash = 0xcbf29ce484222325ull);
// Every entry of a preferences snapshot (key and typed value), in order.
uint64_t PrefsHash(const std::vector<std::pair<std::string, std::string>>& snapshot);
// Names and bytes of every file under `folder`, sorted by relative path; 0 when it is missing.
uint64_t FolderHash(const std::filesystem::path& folder);
// "0x" and 16 hex digits.
std::string Hex(uint64_t value);

}  // namespace fl::app
