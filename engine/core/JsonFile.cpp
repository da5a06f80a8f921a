/*
 * Loads JSON in stages, each of which can refuse the input: file type and size, the bytes read,
 * nesting depth, then the parse. A refusal comes back as nullopt with the reason in the caller's
 * error string, which is left untouched on success. Text already in memory can enter at
 * ParseBoundedJson, which therefore checks the size itself.
 */
#include "engine/core/JsonFile.h"

#include <algorithm>

#include <fstream>
#include <system_error>

namespace fl {

namespace fs = std::filesystem;

std::optional<std::string> ReadBoundedFile(const fs::path& file, std::size_t maxBytes, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec || !fs::exists(status)) {
        error = file.string() + ": cannot be read (no such file)";
        return std::nullopt;
    }
    // The status follows symbolic links, so a link to a regular file passes.
    if (!fs::is_regular_file(status)) {
        error = file.string() + ": cannot be read (not a regular file)";
        return std::nullopt;
    }
    const auto size = fs::file_size(file, ec);
    if (ec || size > maxBytes) {
        error = file.string() + ": cannot be read (larger than " + std::to_string(maxBytes) + " bytes)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    // Read at most the limit, whatever the size said (the file may be growing), in pieces:
    // a buffer of the limit's size would be cleared for every small file.
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    char piece[64 * 1024];
    while (text.size() <= maxBytes && in) {
        // Reads up to one byte past the limit: with maxBytes 10 and 4 bytes held, want is 7, and
        // an 11th byte proves the file too large.
        const std::size_t want = std::min(sizeof piece, maxBytes + 1 - text.size());
        in.read(piece, static_cast<std::streamsize>(want));
        text.append(piece, static_cast<std::size_t>(in.gcount()));
    }
    if (text.size() > maxBytes) {
        error = file.string() + ": cannot be read (larger than " + std::to_string(maxBytes) + " bytes)";
        return std::nullopt;
    }
    // Reaching the end sets eofbit and failbit but not badbit, so a short last piece is no error.
    if (in.bad()) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    return text;
}

// One pass without recursion, so the depth of the text costs no stack. Brackets inside strings
// don't count, and a backslash skips the next byte so that an escaped quote doesn't end the
// string. With maxDepth 2, "[[[" is refused at byte 2.
std::optional<std::string> NestingProblem(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return "nested deeper than " + std::to_string(maxDepth) + " levels at byte " + std::to_string(i);
        } else if (c == ']' || c == '}') {
            // Bracket kinds are not matched here; the parser rejects a wrong or stray closer.
            --depth;
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, const std::string& name, const JsonLimits& limits,
                                               std::string& error) {
    if (text.size() > limits.maxBytes) {
        error = name + ": larger than " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    // Must come before the parse, so that text nested too deeply never becomes a tree of values.
    if (auto problem = NestingProblem(text, limits.maxDepth)) {
        error = name + ": " + *problem;
        return std::nullopt;
    }
    // The parser throws on malformed text, empty text included; the catch turns that into an
    // error.
    try {
        return nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        error = name + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
}

std::optional<nlohmann::json> ReadJsonFile(const fs::path& file, const JsonLimits& limits, std::string& error) {
    const auto text = ReadBoundedFile(file, limits.maxBytes, error);
    if (!text) return std::nullopt;
    return ParseBoundedJson(*text, file.string(), limits, error);
}

}  // namespace fl
