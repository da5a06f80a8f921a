#pragma once
// The animation controller as the game drives it: named bool, float, int and trigger
// parameters, states played by name, the root-motion flag and the humanoid bones. There are
// no clips, blend trees or layers: headless, it holds the parameters and records every call,
// in order, so tests (and the desktop front end) can read what the game asked for.
//
// A scene builder may declare the controller's parameters and states. Once any are declared,
// a call naming an unknown parameter or state, or one of the wrong type, is logged and
// skipped, as a real controller would; with none declared every name is accepted.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Component.h"
#include "engine/core/RecentLog.h"
#include "engine/core/Ref.h"

namespace fl {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

enum class AnimatorCallKind { SetBool, SetFloat, SetInteger, SetTrigger, ResetTrigger, Play };

struct AnimatorCall {
    AnimatorCallKind kind;
    std::string name;
    float value = 0;  // the bool as 0 or 1, the float, the int; 0 for triggers and Play
    int64_t frame = 0;
    // "SetBool run=true", "SetFloat Speed=2.5", "SetInteger Skin=3", "SetTrigger Reload",
    // "ResetTrigger Reload", "Play BombDiffuse".
    std::string Describe() const;
};

class Animator : public Behaviour {
public:
    bool applyRootMotion = false;
    float speed = 1;

    // ---- the controller's declared shape (scene builders) ----
    void AddParameter(std::string name, AnimatorParameterType type);
    void AddState(std::string name);
    bool HasParameter(std::string_view name) const;

    // ---- parameters ----
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    // Fire and forget: the trigger stays set until the controller next evaluates (this
    // component's LateUpdate, while it is active and enabled) or until ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Unset parameters read as false and 0.
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;

    // ---- states ----
    void Play(std::string_view stateName);
    const std::string& currentState() const { return currentState_; }
    bool IsInState(std::string_view stateName) const { return currentState_ == stateName; }

    // ---- humanoid bones ----
    void BindBone(HumanBodyBones bone, Transform* transform);
    // By name ("Spine"); an unknown name is logged and skipped. Returns whether it bound.
    bool BindBone(std::string_view boneName, Transform* transform);
    // Null when the bone is not bound or its object is gone.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    bool isHuman() const;

    // ---- the record ----
    // The most recent calls, in order (at most kMaxRecordedCalls; the oldest goes first).
    static constexpr size_t kMaxRecordedCalls = 1024;
    const RecentLog<AnimatorCall>& calls() const { return calls_; }
    // The calls as Describe() text, in order.
    std::vector<std::string> CallLog() const;
    // Names of the triggers fired, in order.
    std::vector<std::string> FiredTriggers() const;
    void ClearCalls() { calls_.clear(); }

    void LateUpdate() override;

private:
    struct Parameter {
        AnimatorParameterType type;
        float value = 0;
    };
    // Finds the parameter to write, creating it when the controller declares nothing; null
    // (with a logged warning) when the call must be skipped.
    Parameter* Writable(std::string_view name, AnimatorParameterType type, const char* call);
    const Parameter* Find(std::string_view name) const;
    void Record(AnimatorCallKind kind, std::string_view name, float value);

    std::unordered_map<std::string, Parameter> parameters_;
    std::vector<std::string> states_;
    bool declared_ = false;  // parameters declared by the builder
    std::string currentState_;
    std::array<Ref<Transform>, static_cast<size_t>(HumanBodyBones::LastBone)> bones_{};
    RecentLog<AnimatorCall> calls_{kMaxRecordedCalls};
};

}  // namespace fl
