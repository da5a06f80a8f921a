#pragma once
// A prop that a shot, a wave start or a neighbouring blast sets off: an explosive barrel
// (blast, chain to its neighbours, gone after 1.5 s) and/or a breakable security camera.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Design.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Layers.h"

namespace fl {

// The blast's designer values; a level's prop entry is read through the table.
struct InteractablePropsDesign {
    float explosionRadius = 50;
    float explosionForce = 50;  // a tenth of it is applied
    float upwardModifier = 1;
    float CenterDamage = 150;  // kept for the data; content does not set it
    static design::Table<InteractablePropsDesign> Fields();
};

class InteractableProps : public Behaviour, public InteractablePropsDesign {
public:
    bool oilBarrel = false;  // these three follow from the prop's kind
    bool fireHydrant = false;  // kept for the data
    bool securityCamera = false;
    Ref<GameObject> explosionParticle;
    std::vector<Ref<InteractableProps>> surroundingBarrels;
    LayerMask layerMask;  // what the blast looks at

    void OnHit();
    void Explode();
    void DestroyBarrel();
    void ApplyDamage(GameObject* target, Vector3 position, Vector3 normal, float fraction) {}
};

}  // namespace fl
