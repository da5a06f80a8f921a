/*
 * Turns an explosion into an alarm that lasts as long as its sound clip: CarDamaged starts sound
 * and lights, and AlarmRoutine ends both.
 */
#include "game/mission/level/CarAlarm.h"

#include "engine/audio/AudioSource.h"

namespace fl {

void CarAlarm::Awake() { alarmSound = GetComponent<AudioSource>(); }

void CarAlarm::CarDamaged(std::string_view damageType) {
    if (damageType != "Explosion" || sounding_ || !alarmSound) return;
    if (!gameObject().activeInHierarchy()) return;
    sounding_ = true;
    alarmSound->Play();
    if (carLights) carLights->SetActive(true);
    StartRoutine(AlarmRoutine());
}

Routine CarAlarm::AlarmRoutine() {
    const float length = alarmSound && alarmSound->clip ? alarmSound->clip->length : 0.f;
    co_await WaitForSeconds{length};
    if (carLights) carLights->SetActive(false);
    if (alarmSound) alarmSound->Stop();
    // Code that finds the car by its tag stops matching it after one alarm.
    gameObject().tag = "Untagged";
    sounding_ = false;
}

}  // namespace fl
