/*
 * Each callback becomes one line, "label.Callback", and some of them then run a hook that the test
 * has set, so a test can change the world from inside that callback. Recorders with different
 * labels share one CallLog, which gives a single order across objects.
 */
#pragma once
// A behaviour that writes every callback it gets into a shared log, for lifecycle tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace fl::test {

struct CallLog {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    // Hands over the lines so far and starts afresh. The clear is needed because a moved-from
    // vector has no promised content.
    std::vector<std::string> Take() {
        auto out = std::move(lines);
        lines.clear();
        return out;
    }
};

class Recorder : public Behaviour {
public:
    Recorder(CallLog& log, std::string label) : log_(log), label_(std::move(label)) {}
    std::function<void()> onAwake, onStart, onUpdate, onLateUpdate, onEnable;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void OnDisable() override { log_.Add(label_ + ".OnDisable"); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDestroy() override { log_.Add(label_ + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { log_.Add(label_ + ".Pause(" + (p ? "true" : "false") + ")"); }
    void OnApplicationQuit() override { log_.Add(label_ + ".Quit"); }
    void OnLowMemory() override { log_.Add(label_ + ".LowMemory"); }

    CallLog& log() { return log_; }
    const std::string& label() const { return label_; }

private:
    // The line is written before the hook runs, so whatever the hook sets off appears after it, as
    // H.Awake does after A.Start. An unset hook is skipped.
    void Note(const char* what, const std::function<void()>& hook) {
        log_.Add(label_ + "." + what);
        if (hook) hook();
    }
    // Held by reference and still written to during teardown, so the log must outlive the world
    // that owns the Recorder.
    CallLog& log_;
    std::string label_;
};

}  // namespace fl::test
