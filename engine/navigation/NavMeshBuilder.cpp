/*
 * Turns boxes into the bytes of one Detour tile. The settings are checked first, then each box
 * becomes an inverted matrix that tells where a vertical line enters and leaves it. The bake fills
 * a voxel grid from those crossings, carves the obstacles out, shrinks the walkable area by the
 * agent radius, and traces regions, contours and polygons from what is left. The steps run in a
 * fixed order because each reads what earlier ones produced, and a failing step ends the bake with
 * a text in the result's error. The finished bytes leave in a move-only owner.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/math/Format.h"

namespace fl {

// Pairs with dtCreateNavMeshData, which allocates the bytes with Detour's allocator; delete or
// free would not match it.
NavMeshTileData::~NavMeshTileData() {
    if (bytes_) dtFree(bytes_);
}

// Clearing the source leaves a single owner, so the bytes are freed once.
NavMeshTileData::NavMeshTileData(NavMeshTileData&& other) noexcept : bytes_(other.bytes_), size_(other.size_) {
    other.bytes_ = nullptr;
    other.size_ = 0;
}

NavMeshTileData& NavMeshTileData::operator=(NavMeshTileData&& other) noexcept {
    if (this != &other) {
        // Overwriting the pointer without this would leak the bytes held so far. The self check
        // keeps a tile assigned to itself from freeing the bytes it is about to keep.
        if (bytes_) dtFree(bytes_);
        bytes_ = other.bytes_;
        size_ = other.size_;
        other.bytes_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

// The caller must then free the bytes with dtFree or hand them to Detour; the destructor finds
// null and does nothing.
unsigned char* NavMeshTileData::Release() {
    unsigned char* bytes = bytes_;
    bytes_ = nullptr;
    size_ = 0;
    return bytes;
}

namespace {

// A large level gets coarser voxels rather than hundreds of megabytes of heightfield.
constexpr double kMaxColumns = 4'000'000;
// Written on walkable polygons here and put into the query filter by NavMeshSystem.cpp, which has
// its own copy; the two must stay equal or queries find no polygon.
constexpr unsigned short kWalkableFlag = 1;

// Keeps Recast's first error so the bake can say why it failed.
class RecastContext : public rcContext {
public:
    // Logging has to be on, or doLog is never called and a failure has no reason to report.
    RecastContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(message, static_cast<size_t>(length));
    }
};

// A box as the inverse of its half-axis matrix: u = rows * (p - center) is in [-1, 1]^3 inside.
struct Solid {
    Vector3 center;
    Vector3 rows[3];
    Vector3 lo, hi;  // world bounds
    bool walkable = true;
};

// The determinant is the product of the half-axes, an eighth of the box's volume. Each row is
// perpendicular to the other two axes and scaled so that its own axis gives 1: rows[0] dotted with
// a is 1, with b or c it is 0. This holds for sheared and mirrored boxes too, since the signed
// determinant is divided out.
bool MakeSolid(const NavBox& box, Solid& solid) {
    const Vector3& a = box.halfAxes[0];
    const Vector3& b = box.halfAxes[1];
    const Vector3& c = box.halfAxes[2];
    const float det = Vector3::Dot(a, Vector3::Cross(b, c));
    // Written as a negation so that a NaN determinant is rejected as well.
    if (!(std::abs(det) > 1e-9f)) return false;
    solid.center = box.center;
    solid.rows[0] = Vector3::Cross(b, c) / det;
    solid.rows[1] = Vector3::Cross(c, a) / det;
    solid.rows[2] = Vector3::Cross(a, b) / det;
    // The farthest corner along a world axis is the sum of the absolute parts of the three
    // half-axes, so the bounds are exact for a rotated box.
    const Vector3 extent{std::abs(a.x) + std::abs(b.x) + std::abs(c.x), std::abs(a.y) + std::abs(b.y) + std::abs(c.y),
                         std::abs(a.z) + std::abs(b.z) + std::abs(c.z)};
    solid.lo = box.center - extent;
    solid.hi = box.center + extent;
    solid.walkable = box.walkable;
    return true;
}

// Where the vertical line through (x, z) crosses the box: [bottom, top], and the up component
// of the unit normal of the face it leaves through (the surface one would stand on).
bool CrossColumn(const Solid& s, float x, float z, float& bottom, float& top, float& topNormalY) {
    float t0 = -std::numeric_limits<float>::infinity();
    float t1 = std::numeric_limits<float>::infinity();
    int exitAxis = -1;
    float exitSign = 1;
    // Along the column u[i] = a + b * y, with the world height y as the unknown, because d holds
    // the point at y = 0. The crossings below are therefore world heights: a box centred at y = 2
    // with half height 1 has a = -2 and b = 1, which gives 1 and 3.
    const Vector3 d{x - s.center.x, -s.center.y, z - s.center.z};
    for (int i = 0; i < 3; ++i) {
        const float a = Vector3::Dot(s.rows[i], d);
        const float b = s.rows[i].y;
        // The column runs parallel to this pair of faces, so it lies between them at every height
        // or at none. The side faces of an upright box end here, which also avoids dividing by
        // zero.
        if (std::abs(b) < 1e-12f) {
            if (a < -1 || a > 1) return false;
            continue;
        }
        const float ta = (-1 - a) / b;
        const float tb = (1 - a) / b;
        t0 = std::max(t0, std::min(ta, tb));
        const float exit = std::max(ta, tb);
        // The lowest exit wins. Its row is the normal of the face left through, and the sign turns
        // it outward, so the normal's up component comes out positive.
        if (exit < t1) {
            t1 = exit;
            exitAxis = i;
            exitSign = b > 0 ? 1.0f : -1.0f;
        }
    }
    // The line enters one pair of faces only after leaving another: it misses the box.
    if (exitAxis < 0 || t0 > t1) return false;
    const Vector3 n = s.rows[exitAxis] * exitSign;
    bottom = t0;
    top = t1;
    // The rows are not unit length (a half-axis of 4 gives a row of 0.25), so the slope needs the
    // division.
    topNormalY = n.y / n.magnitude();
    return true;
}

struct ColumnRange {
    int x0, x1, z0, z1;
};

// Both ends are inclusive. A box wholly outside the grid yields a range whose end is below its
// start, and the caller's loops then do nothing. The range covers the world bounds, so a rotated
// box includes columns that CrossColumn still has to reject.
ColumnRange Columns(const Solid& s, const float* bmin, float cs, int width, int height) {
    return {std::max(0, static_cast<int>(std::floor((s.lo.x - bmin[0]) / cs))),
            std::min(width - 1, static_cast<int>(std::floor((s.hi.x - bmin[0]) / cs))),
            std::max(0, static_cast<int>(std::floor((s.lo.z - bmin[2]) / cs))),
            std::min(height - 1, static_cast<int>(std::floor((s.hi.z - bmin[2]) / cs)))};
}

bool Finite(float v) { return std::isfinite(v); }

// Returns the first broken rule, or an empty string when the settings can be used. The divisions
// by cell size and cell height in the bake rely on it.
std::string CheckSettings(const NavMeshBuildSettings& s) {
    auto bad = [](const char* name, float v) {
        return std::string("setting ") + name + " is " + FormatNumber(v) + ", ";
    };
    if (!(Finite(s.cellSize) && s.cellSize > 0)) return bad("cellSize", s.cellSize) + "it must be > 0";
    if (!(Finite(s.cellHeight) && s.cellHeight > 0)) return bad("cellHeight", s.cellHeight) + "it must be > 0";
    if (!(Finite(s.agentHeight) && s.agentHeight > 0)) return bad("agentHeight", s.agentHeight) + "it must be > 0";
    if (!(Finite(s.agentRadius) && s.agentRadius >= 0)) return bad("agentRadius", s.agentRadius) + "it must be >= 0";
    if (!(Finite(s.agentClimb) && s.agentClimb >= 0)) return bad("agentClimb", s.agentClimb) + "it must be >= 0";
    if (!(Finite(s.agentSlope) && s.agentSlope > 0 && s.agentSlope < 90))
        return bad("agentSlope", s.agentSlope) + "it must be between 0 and 90 degrees";
    return {};
}

// Ties each Recast object to its matching free function, so that every early return of the bake
// releases what was allocated.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

}  // namespace

NavMeshBuildResult BuildNavMeshTile(const std::vector<NavBox>& boxes, const NavMeshBuildSettings& settings) {
    NavMeshBuildResult out;
    out.error = CheckSettings(settings);
    if (!out.error.empty()) return out;

    std::vector<Solid> solids;
    solids.reserve(boxes.size());
    Vector3 lo = Vector3::positiveInfinity, hi = Vector3::negativeInfinity;
    for (const NavBox& box : boxes) {
        Solid s;
        if (!MakeSolid(box, s)) continue;  // flat boxes were reported by the caller
        solids.push_back(s);
        // Only walkable boxes size the grid. Obstacles are kept in the list but cannot enlarge it,
        // as there is nothing to carve beyond the floors.
        if (s.walkable) {
            lo = Vector3::Min(lo, s.lo);
            hi = Vector3::Max(hi, s.hi);
        }
    }
    // With no walkable box the bounds are still inverted, plus infinity against minus infinity.
    if (!(lo.x <= hi.x)) {
        out.error = "no walkable box";
        return out;
    }

    // Units: Recast wants heights, climbs and radii in voxels, region areas in voxel areas,
    // and detail sampling in world units.
    float cs = settings.cellSize;
    const float ch = settings.cellHeight;
    const double columns = double(hi.x - lo.x) * double(hi.z - lo.z) / (double(cs) * cs);
    // A level of 4000 by 4000 m at 0.5 m cells would need 64 million columns; the cell size
    // becomes sqrt(16e6 / 4e6) * 1.001 = 2.002 m. The factor keeps rounding from landing above the
    // limit. Everything after this must use cs, not settings.cellSize.
    if (columns > kMaxColumns) cs = static_cast<float>(std::sqrt(double(hi.x - lo.x) * (hi.z - lo.z) / kMaxColumns) * 1.001);
    // Clearance above the highest floor is all that matters of anything higher.
    hi.y += settings.agentHeight + ch;
    if ((hi.y - lo.y) / ch >= RC_SPAN_MAX_HEIGHT) {
        out.error = "the walkable geometry spans " + FormatNumber(hi.y - lo.y) + " m in height; at cell height " +
                    FormatNumber(ch) + " at most " + FormatNumber(ch * (RC_SPAN_MAX_HEIGHT - 1)) + " m fit";
        return out;
    }
    const float bmin[3] = {lo.x, lo.y, lo.z};
    const float bmax[3] = {hi.x, hi.y, hi.z};
    int width = 0, height = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &height);
    // Recast rounds the grid size, so a floor narrower than half a cell would get zero columns.
    width = std::max(width, 1);
    height = std::max(height, 1);

    // Each value is rounded against the agent: with 0.3 m voxels a height of 2 m becomes 7, a
    // climb of 0.4 m becomes 1 and a radius of 0.5 m becomes 2. Recast needs a walkable height of
    // at least 3.
    const int walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / ch)));
    const int walkableClimb = static_cast<int>(std::floor(settings.agentClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
    const float cosSlope = std::cos(settings.agentSlope * Mathf::Deg2Rad);

    RecastContext ctx;
    // Moves the result out, so its value must be returned at once and `out` not used again.
    auto fail = [&](const char* step) {
        out.error = std::string(step) + (ctx.firstError.empty() ? std::string() : ": " + ctx.firstError);
        return std::move(out);
    };

    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, width, height, bmin, bmax, cs, ch)) return fail("heightfield");

    // Solids, one span per column: the span's top takes the slope of the face it ends on.
    for (const Solid& s : solids) {
        const ColumnRange r = Columns(s, bmin, cs, width, height);
        for (int z = r.z0; z <= r.z1; ++z) {
            for (int x = r.x0; x <= r.x1; ++x) {
                float bottom, top, ny;
                if (!CrossColumn(s, bmin[0] + (x + 0.5f) * cs, bmin[2] + (z + 0.5f) * cs, bottom, top, ny)) continue;
                const float fmin = std::floor((bottom - bmin[1]) / ch);
                // The top is the surface walked on: rounded, so it is off by half a cell at most.
                const float fmax = std::round((top - bmin[1]) / ch);
                // Compared as floats, before any cast to int, since a far-off obstacle could
                // exceed the range of int.
                if (fmax < 0 || fmin > RC_SPAN_MAX_HEIGHT) continue;
                const int smin = static_cast<int>(std::clamp(fmin, 0.0f, float(RC_SPAN_MAX_HEIGHT - 1)));
                // A span is at least one voxel thick, so a thin plate is not lost: a bottom at 5.1
                // and a top at 5.25 both land on 5, and the span becomes 5 to 6.
                const int smax = std::max(smin + 1, static_cast<int>(std::min(fmax, float(RC_SPAN_MAX_HEIGHT))));
                // With a slope limit of 45 degrees the cosine is 0.707: a ramp of 30 degrees has
                // 0.866 and is walkable, a face of 60 degrees has 0.5 and is not.
                const unsigned char area = s.walkable && ny >= cosSlope ? RC_WALKABLE_AREA : RC_NULL_AREA;
                if (!rcAddSpan(&ctx, *hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                               area, walkableClimb))
                    return fail("adding spans");
            }
        }
    }

    // No ledge filter: every box side is already unwalkable, and erosion keeps the radius
    // from drops, so the filter would only take one more cell off every edge.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *hf);
    // Runs after the filter above, which can make spans walkable again; those need the headroom
    // test too.
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *hf);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf, *chf))
        return fail("compact heightfield");
    hf.reset();

    // Obstacles carve every surface inside them (a floor merged with an obstacle standing on
    // it, a low obstacle one could step onto) before erosion, so the radius keeps clear of them.
    for (const Solid& s : solids) {
        if (s.walkable) continue;
        const ColumnRange r = Columns(s, bmin, cs, width, height);
        for (int z = r.z0; z <= r.z1; ++z) {
            for (int x = r.x0; x <= r.x1; ++x) {
                float bottom, top, ny;
                if (!CrossColumn(s, bmin[0] + (x + 0.5f) * cs, bmin[2] + (z + 0.5f) * cs, bottom, top, ny)) continue;
                const rcCompactCell& cell = chf->cells[x + z * width];
                for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
                    const float y = bmin[1] + chf->spans[i].y * ch;
                    // The range reaches down by the climb to catch the floor an obstacle stands
                    // on, and up by a voxel because tops were rounded. For an obstacle from 0 to 1
                    // m with a climb of 0.4 and voxels of 0.2, surfaces from -0.4 to 1.2 go, while
                    // a storey at 3 m stays.
                    if (y >= bottom - settings.agentClimb && y <= top + ch) chf->areas[i] = RC_NULL_AREA;
                }
            }
        }
    }

    if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf)) return fail("eroding by the agent radius");
    // The regions are grown from this field, so it has to be built first, and after erosion has
    // settled the areas.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
    // An area of 2 square metres at 0.3 m cells is 2 / 0.09, so 22 cells.
    const int minRegion = static_cast<int>(settings.minRegionArea / (cs * cs));
    const int mergeRegion = static_cast<int>(settings.mergeRegionArea / (cs * cs));
    if (!rcBuildRegions(&ctx, *chf, 0, minRegion, mergeRegion)) return fail("regions");

    ContoursPtr cset(rcAllocContourSet());
    const int maxEdgeLen = static_cast<int>(settings.maxEdgeLength / cs);
    if (!cset || !rcBuildContours(&ctx, *chf, settings.maxEdgeError / cs, maxEdgeLen, *cset, RC_CONTOUR_TESS_WALL_EDGES))
        return fail("contours");
    PolyMeshPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh)) return fail("polygon mesh");
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, settings.detailSampleDistance,
                                         settings.detailSampleMaxError, *dmesh))
        return fail("detail mesh");
    // Detour refuses an empty mesh, so this case is caught earlier to give a more useful reason.
    if (pmesh->npolys == 0) {
        out.error = "nothing walkable is left once the mesh keeps " + FormatNumber(settings.agentRadius) +
                    " m from edges and obstacles";
        return out;
    }

    // Detour's queries only see polygons whose flags pass the filter.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params;
    // Zero also means no off-mesh connections and places the tile at grid position 0, 0.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the voxel counts given to Recast. The vertices stay
    // in voxels, and Detour scales them with cs and ch.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        out.error = "Detour refused the mesh (" + std::to_string(pmesh->nverts) + " vertices, " +
                    std::to_string(pmesh->npolys) + " polygons; a single tile holds at most 65535 vertices)";
        return out;
    }
    out.tile = NavMeshTileData(data, size);
    out.polygons = pmesh->npolys;
    out.vertices = pmesh->nverts;
    out.cellSize = cs;
    return out;
}

}  // namespace fl
