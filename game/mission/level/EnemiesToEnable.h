#pragma once
// A list of enemies a scene event alerts; no behaviour of its own.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace fl {

class EnemiesToEnable : public Behaviour {
public:
    std::vector<Ref<GameObject>> enemiesToAlert;
};

}  // namespace fl
