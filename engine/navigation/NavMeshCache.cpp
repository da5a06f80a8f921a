/*
 * Turns the bake inputs into a byte string, names an entry file after its hash, and reads or
 * writes baked tiles under that name. PathFor, Load and Store each derive the name in the same
 * way, so a change to the naming has to be made in all three. Load tests the magic, the checksum,
 * the recipe and the tile size in that order and allocates the tile last. Store writes the same
 * fields in the order Load takes them, so the two must change together.
 */
#include "engine/navigation/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

namespace fl {

namespace {

// Raise when the baker's output for the same inputs changes, so old entries stop matching.
constexpr uint32_t kBakerVersion = 1;
// Eight characters with no terminating null, so it is measured with sizeof and compared with
// memcmp, not with string functions.
constexpr char kMagic[8] = {'F', 'L', 'N', 'A', 'V', 'T', 'I', 'L'};
// A level's tile is a few hundred kilobytes; anything far larger is not one of ours.
constexpr uint64_t kMaxEntryBytes = 64ull << 20;

void Put(std::string& out, const void* data, size_t size) { out.append(static_cast<const char*>(data), size); }
template <class T>
void Put(std::string& out, T value) {
    Put(out, &value, sizeof value);
}
// Overload resolution prefers this to the template for vectors; writing component by component
// keeps any padding of the type out of the key.
void Put(std::string& out, const Vector3& v) {
    Put(out, v.x);
    Put(out, v.y);
    Put(out, v.z);
}

// Everything the bake depends on, as bytes: the cache key and the check of an entry.
std::string Recipe(const std::vector<NavBox>& boxes, const NavMeshBuildSettings& s) {
    // The fixed part is 4 + 4 + 12 * 4 + 8 = 64 bytes and a box adds 12 + 36 + 1 = 49, so two
    // boxes need 162 of the 168 bytes reserved. Floats go in by bit pattern and boxes in list
    // order: 0 against -0, or the same boxes reordered, gives a different key.
    std::string out;
    out.reserve(64 + boxes.size() * 52);
    Put(out, kBakerVersion);
    Put(out, static_cast<uint32_t>(DT_NAVMESH_VERSION));
    // searchExtents is left out because it only steers lookups on a finished mesh. A new setting
    // that affects the bake has to be added here, or old entries would go on matching.
    for (float f : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight, s.minRegionArea,
                    s.mergeRegionArea, s.maxEdgeLength, s.maxEdgeError, s.detailSampleDistance, s.detailSampleMaxError})
        Put(out, f);
    Put(out, static_cast<uint64_t>(boxes.size()));
    for (const NavBox& b : boxes) {
        Put(out, b.center);
        for (const Vector3& axis : b.halfAxes) Put(out, axis);
        Put(out, static_cast<uint8_t>(b.walkable ? 1 : 0));
    }
    return out;
}

uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = 0xcbf29ce484222325ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string Hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// A reader over the entry's bytes that fails instead of reading past the end.
struct Reader {
    const std::string& bytes;
    size_t at = 0;
    bool Take(void* out, size_t size) {
        // `at` never passes the end, so the subtraction cannot wrap, whereas at + size could for a
        // huge size. A refused read leaves `out` and `at` as they were.
        if (size > bytes.size() - at) return false;
        std::memcpy(out, bytes.data() + at, size);
        at += size;
        return true;
    }
    template <class T>
    bool Take(T& value) {
        return Take(&value, sizeof value);
    }
};

bool ReadWhole(const std::filesystem::path& path, std::string& out, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;  // no entry: not a problem
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // The limit is tested before the buffer is resized, so an oversized file costs no memory.
    if (ec || size > kMaxEntryBytes) {
        why = "the entry is not a readable file of at most 64 MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.resize(static_cast<size_t>(size));
    if (!in.read(out.data(), static_cast<std::streamsize>(size))) {
        why = "the entry could not be read";
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path NavMeshCache::PathFor(const std::vector<NavBox>& boxes,
                                            const NavMeshBuildSettings& settings) const {
    const std::string recipe = Recipe(boxes, settings);
    return folder_ / (Hex(Fnv1a(recipe.data(), recipe.size())) + ".navtile");
}

std::optional<NavMeshBuildResult> NavMeshCache::Load(const std::vector<NavBox>& boxes,
                                                     const NavMeshBuildSettings& settings, std::string& why) const {
    why.clear();
    const std::string recipe = Recipe(boxes, settings);
    const std::filesystem::path path = folder_ / (Hex(Fnv1a(recipe.data(), recipe.size())) + ".navtile");
    std::string bytes;
    if (!ReadWhole(path, bytes, why)) return std::nullopt;

    // Layout: magic, recipe size, recipe, polygons, vertices, cell size, tile size, tile,
    // then the checksum of everything before it.
    if (bytes.size() < sizeof kMagic + sizeof(uint64_t) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "the entry is not a navmesh cache file";
        return std::nullopt;
    }
    // At least 16 bytes are present after the test above, so the last eight can be located without
    // running before the start.
    uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - sizeof stored, sizeof stored);
    if (Fnv1a(bytes.data(), bytes.size() - sizeof stored) != stored) {
        why = "the entry's checksum does not match (a torn or damaged file)";
        return std::nullopt;
    }
    Reader r{bytes, sizeof kMagic};
    uint64_t recipeSize = 0;
    // The file name is only a hash, so different inputs could share it; comparing the whole recipe
    // tells them apart. The length tests come first because memcmp would otherwise read past the
    // entry.
    if (!r.Take(recipeSize) || recipeSize != recipe.size() || recipeSize > bytes.size() - r.at ||
        std::memcmp(bytes.data() + r.at, recipe.data(), recipe.size()) != 0) {
        why = "the entry was baked from other geometry or settings";
        return std::nullopt;
    }
    r.at += recipe.size();
    NavMeshBuildResult result;
    uint32_t tileSize = 0;
    // The tests run left to right, so r.at is already past the size field in the last one. With a
    // 162-byte recipe and a 1000-byte tile, the tile starts at 8 + 8 + 162 + 16 = 194 of 1202
    // bytes, and 1202 - 194 - 8 = 1000 matches.
    if (!r.Take(result.polygons) || !r.Take(result.vertices) || !r.Take(result.cellSize) || !r.Take(tileSize) ||
        tileSize == 0 || tileSize != bytes.size() - r.at - sizeof stored) {
        why = "the entry's tile is cut short";
        return std::nullopt;
    }
    // The memory must come from Detour's allocator, because NavMeshTileData, or the mesh that
    // later takes the bytes over, frees it there.
    auto* tile = static_cast<unsigned char*>(dtAlloc(tileSize, DT_ALLOC_PERM));
    if (!tile) {
        why = "out of memory for the entry's tile";
        return std::nullopt;
    }
    std::memcpy(tile, bytes.data() + r.at, tileSize);
    result.tile = NavMeshTileData(tile, static_cast<int>(tileSize));
    return result;
}

bool NavMeshCache::Store(const std::vector<NavBox>& boxes, const NavMeshBuildSettings& settings,
                         const NavMeshBuildResult& result, std::string& why) const {
    why.clear();
    if (!result.error.empty() || result.tile.size() <= 0) {
        why = "there is no baked tile to keep";
        return false;
    }
    const std::string recipe = Recipe(boxes, settings);
    std::string bytes;
    bytes.reserve(recipe.size() + static_cast<size_t>(result.tile.size()) + 64);
    Put(bytes, kMagic, sizeof kMagic);
    Put(bytes, static_cast<uint64_t>(recipe.size()));
    bytes += recipe;
    Put(bytes, result.polygons);
    Put(bytes, result.vertices);
    Put(bytes, result.cellSize);
    Put(bytes, static_cast<uint32_t>(result.tile.size()));
    Put(bytes, result.tile.bytes(), static_cast<size_t>(result.tile.size()));
    // The hash is computed before Put appends it, so it covers everything but itself.
    Put(bytes, Fnv1a(bytes.data(), bytes.size()));

    std::error_code ec;
    // The result is not tested here: without the folder, the open below fails and supplies the
    // message.
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path path = folder_ / (Hex(Fnv1a(recipe.data(), recipe.size())) + ".navtile");
    // A name of its own per writer: runs sharing the folder never write the same temporary.
    static std::atomic<uint64_t> counter{0};
    const std::filesystem::path temp = path.string() + ".tmp." + std::to_string(::getpid()) + "." +
                                       std::to_string(counter.fetch_add(1)) + "." + Hex(std::random_device{}());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot create " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    // write may accept only part of the data, so the loop goes on from where it stopped. An error
    // other than an interruption leaves `written` short, which the test after the loop catches.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // Flushing before the rename keeps a crash from leaving the final name on a file whose bytes
    // never reached the disk.
    const bool ok = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        std::filesystem::remove(temp, ec);
        why = "cannot write " + temp.string();
        return false;
    }
    // The temporary lies beside the entry because a rename cannot cross file systems; it replaces
    // an entry already there.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        why = "cannot rename the entry into " + path.string();
        return false;
    }
    return true;
}

}  // namespace fl
