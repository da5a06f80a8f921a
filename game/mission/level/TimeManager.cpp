#include "game/mission/level/TimeManager.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace fl {

void TimeManager::DoSlowotion(float timeValue, float duration) {
    slowDownFactor = timeValue;
    slowDownLength = duration;
    Time::timeScale(timeValue);  // a negative or NaN value is refused and logged
    Time::fixedDeltaTime(std::max(Time::timeScale(), kMinimumScale) * kNormalFixedStep);
}

void TimeManager::Update() {
    // No length (0, negative or not a number) means no climb: time is back to normal at
    // once. Dividing by a negative length would sink the scale to the floor instead.
    if (!(slowDownLength > 0)) {
        Time::timeScale(1);
        return;
    }
    const float climbed = Time::timeScale() + Time::unscaledDeltaTime() / slowDownLength;
    Time::timeScale(std::clamp(climbed, kMinimumScale, 1.0f));
}

}  // namespace fl
