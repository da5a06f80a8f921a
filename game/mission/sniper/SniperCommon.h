#pragma once
// Small helpers both halves of the sniper flow share.
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/analytics/RemoteData.h"
#include "game/mission/PrefsKeys.h"

namespace fl::VQ::sniper {

inline constexpr std::string_view kMenuScene = "Menu";

inline void SetActive(const Ref<GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

inline void PlayOnce(const Ref<fl::AudioSource>& source, const std::shared_ptr<AudioClip>& clip, float volume = 1) {
    if (source && clip) source->PlayOneShot(clip, volume);
}

inline bool HapticsOn() { return prefs::Get(prefs::kHapticsStatus) == 1; }

// A remote boolean, or `fallback` when the store or the value is missing.
inline bool RemoteBool(std::string_view key, bool fallback) {
    if (!RemoteData::Instance) return fallback;
    auto value = RemoteData::Instance->GetValue<BooleanValue>(std::string(key));
    return value ? value->value : fallback;
}

}  // namespace fl::VQ::sniper
