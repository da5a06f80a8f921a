#include "game/mission/level/AS_Rotation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace fl {

void AS_Rotation::Awake() { rb = GetComponent<Rigidbody>(); }

void AS_Rotation::OnTriggerEnter(Collider&) {
    if (auto* r = GetComponent<Renderer>()) r->enabled(false);
    // The trail and the flare, when the model has them; a plainer model simply lacks them.
    Transform& t = transform();
    for (int index : {0, 2})
        if (index < t.childCount())
            if (Transform* child = t.GetChild(index)) child->gameObject().SetActive(false);
    if (auto* source = GetComponent<AudioSource>()) source->enabled(false);
    if (auto* cam = GetComponentInChildren<Camera>(true)) cam->enabled(false);
    Destroy(&gameObject());
}

}  // namespace fl
