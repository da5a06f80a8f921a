#pragma once
// A navigation agent's steering as designers set it: the agent starts from these values and a
// scene builder hands it a whole record (NavMeshAgent::design).
#include "engine/core/Design.h"

namespace fl {

struct NavMeshAgentDesign {
    float speed = 3.5f;             // top speed, m/s
    float acceleration = 8.0f;      // m/s², also the braking rate
    float angularSpeed = 120.0f;    // degrees/s turning (upright) toward the velocity
    float stoppingDistance = 0.0f;  // stops this far from the end
    float baseOffset = 0.0f;        // the transform sits this far above the mesh

    static design::Table<NavMeshAgentDesign> Fields();
};

}  // namespace fl
