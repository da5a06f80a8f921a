#pragma once
// Bakes boxes into the bytes of one Detour navmesh tile (used by NavMeshSystem, and by the
// benchmark to give raw Detour the very same mesh). Boxes are rasterised as solids column by
// column, so thick floors and tall obstacles have no hollow, walkable inside.
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace fl {

// A box in world space: centre and three half-axis vectors (any rotation, scale or shear).
struct NavBox {
    Vector3 center;
    Vector3 halfAxes[3];
    bool walkable = true;
};

// The tile's bytes, freed with Detour's allocator unless handed over with Release().
class NavMeshTileData {
public:
    NavMeshTileData() = default;
    NavMeshTileData(unsigned char* bytes, int size) : bytes_(bytes), size_(size) {}
    ~NavMeshTileData();
    NavMeshTileData(NavMeshTileData&& other) noexcept;
    NavMeshTileData& operator=(NavMeshTileData&& other) noexcept;
    NavMeshTileData(const NavMeshTileData&) = delete;
    NavMeshTileData& operator=(const NavMeshTileData&) = delete;

    unsigned char* bytes() const { return bytes_; }
    int size() const { return size_; }
    unsigned char* Release();

private:
    unsigned char* bytes_ = nullptr;
    int size_ = 0;
};

struct NavMeshBuildResult {
    NavMeshTileData tile;  // empty on failure
    int polygons = 0;
    int vertices = 0;
    float cellSize = 0;  // the one used (raised for very large levels)
    std::string error;   // why there is no tile
};

NavMeshBuildResult BuildNavMeshTile(const std::vector<NavBox>& boxes, const NavMeshBuildSettings& settings);

}  // namespace fl
