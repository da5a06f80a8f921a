/*
 * Computes 64-bit fingerprints by chaining Fnv1a: each call takes the hash so far and returns it
 * extended by more bytes. PrefsHash and FolderHash start from different words, so an empty
 * snapshot and an empty folder do not share a start value. Both depend on order, and Hex gives the
 * result its printed form.
 */
#include "app/fieldline/play/StateDigest.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fl::app {

uint64_t Fnv1a(std::string_view bytes, uint64_t hash) {
    // Bytes are read as unsigned because a negative char would be sign-extended and flip the upper
    // bits of the hash too.
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

uint64_t PrefsHash(const std::vector<std::pair<std::string, std::string>>& snapshot) {
    uint64_t hash = Fnv1a("prefs");
    for (const auto& [key, value] : snapshot) {
        // Lengths first, so "ab"+"c" and "a"+"bc" differ.
        hash = Fnv1a(std::to_string(key.size()) + ":" + key, hash);
        // Key "ab" with value "c" feeds "2:ab1:c", while "a" with "bc" feeds "1:a2:bc".
        hash = Fnv1a(std::to_string(value.size()) + ":" + value, hash);
    }
    return hash;
}

uint64_t FolderHash(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no defined order, so without the sort equal folders could hash
    // differently.
    std::sort(files.begin(), files.end());
    uint64_t hash = Fnv1a("folder");
    for (const auto& file : files) {
        // Hashing the relative path with forward slashes keeps the folder's own location out of
        // the result.
        hash = Fnv1a(std::filesystem::relative(file, folder, ec).generic_string(), hash);
        // Streamed: the folder may hold files of any size.
        std::ifstream in(file, std::ios::binary);
        char chunk[64 * 1024];
        // The last, short read fails but still delivers bytes, hence the gcount test: 100,000
        // bytes arrive as 65,536 and then 34,464.
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
            hash = Fnv1a(std::string_view(chunk, static_cast<size_t>(in.gcount())), hash);
    }
    return hash;
}

std::string Hex(uint64_t value) {
    // Room for "0x", 16 digits and the terminating null.
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace fl::app
