#pragma once
// What the navmesh is baked for, in world units (metres and degrees). The baker converts
// them to Recast's voxel units; nobody else needs to know those.
#include "engine/math/Vector3.h"

namespace fl {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;   // the mesh keeps this far from walls and obstacles
    float agentHeight = 2.0f;   // lower clearance is not walkable
    float agentClimb = 0.4f;    // steps up to this height are walked over
    float agentSlope = 45.0f;   // steeper surfaces are not walkable, degrees
    float cellSize = 1.0f / 6;  // horizontal voxel size (a third of the radius); raised for huge levels
    float cellHeight = 0.1f;    // vertical voxel size
    float minRegionArea = 2.0f;     // islands smaller than this (m²) are dropped
    float mergeRegionArea = 12.0f;  // regions smaller than this (m²) merge into neighbours
    float maxEdgeLength = 12.0f;    // longest polygon edge along walls
    float maxEdgeError = 0.2f;      // how far simplified outlines may stray from the voxels
    float detailSampleDistance = 1.0f;  // spacing of height samples on polygons
    float detailSampleMaxError = 0.1f;  // how far the detail surface may stray from the voxels
    // Half extents of the box searched for the nearest mesh point when an agent is placed,
    // warped or sent to a destination off the mesh.
    Vector3 searchExtents{2.0f, 3.0f, 2.0f};
};

}  // namespace fl
