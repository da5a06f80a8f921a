/*
 * Awake takes the source once and OnEnable rewrites its volume, so a setting changed meanwhile is
 * heard only after the next enable.
 */
#include "game/menus/screen/SoundSFX.h"

#include "engine/audio/AudioSource.h"
#include "game/mission/PrefsKeys.h"

namespace fl {

void SoundSFX::Awake() { m_AudioSource = GetComponent<AudioSource>(); }

void SoundSFX::OnEnable() {
    if (AudioSource* source = m_AudioSource.get())
        source->volume = prefs::Get(prefs::kSfxVolume, prefs::kSfxVolumeDefaultMenu);
}

}  // namespace fl
