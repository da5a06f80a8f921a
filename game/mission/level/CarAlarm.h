#pragma once
// A car that sounds its alarm and flashes its lights when a blast reaches it.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace fl {

class AudioSource;

class CarAlarm : public Behaviour {
public:
    Ref<AudioSource> alarmSound;  // the object's own, taken when created
    Ref<GameObject> carLights;

    void Awake() override;
    // Only "Explosion" starts the alarm, and not while it already sounds.
    void CarDamaged(std::string_view damageType);

private:
    Routine AlarmRoutine();
    bool sounding_ = false;
};

}  // namespace fl
