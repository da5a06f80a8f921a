#pragma once
// Every JSON file the game reads goes through here, with limits: a file is read only when it
// is a regular file no larger than its limit (a FIFO would hang the read, /dev/zero never
// ends), and parsed only when it nests no deeper than its limit (deep nesting is a hostile
// file, and the code that walks the values recurses).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fl {

struct JsonLimits {
    std::size_t maxBytes = 1 << 20;
    int maxDepth = 64;

    static constexpr JsonLimits Content() { return {16u << 20, 64}; }
    static constexpr JsonLimits Settings() { return {1u << 20, 64}; }
    static constexpr JsonLimits Recording() { return {64u << 20, 64}; }
};

// The file's text, or nullopt with `error` naming the file and why (missing, not a regular
// file, too large, unreadable).
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& error);

// Nullopt when `text` nests within `maxDepth`; else where it goes deeper ("byte N").
std::optional<std::string> NestingProblem(std::string_view text, int maxDepth);

// Parses `text` (named `name` in errors) within the limits; nullopt with `error` set.
std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, const std::string& name, const JsonLimits& limits,
                                               std::string& error);

// ReadBoundedFile, then ParseBoundedJson.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, const JsonLimits& limits,
                                           std::string& error);

}  // namespace fl
