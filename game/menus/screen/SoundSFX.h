#pragma once
// An audio source for sound effects that follows the player's effects volume each time it is
// shown.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fl {

class AudioSource;

class SoundSFX : public Behaviour {
public:
    Ref<AudioSource> m_AudioSource;

    void Awake() override;
    void OnEnable() override;
};

}  // namespace fl
