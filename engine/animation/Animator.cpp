#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Format.h"

namespace fl {

namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

const char* KindName(AnimatorCallKind kind) {
    switch (kind) {
        case AnimatorCallKind::SetBool: return "SetBool";
        case AnimatorCallKind::SetFloat: return "SetFloat";
        case AnimatorCallKind::SetInteger: return "SetInteger";
        case AnimatorCallKind::SetTrigger: return "SetTrigger";
        case AnimatorCallKind::ResetTrigger: return "ResetTrigger";
        case AnimatorCallKind::Play: return "Play";
    }
    return "?";
}

}  // namespace

std::string AnimatorCall::Describe() const {
    std::string out = std::string(KindName(kind)) + " " + name;
    switch (kind) {
        case AnimatorCallKind::SetBool: out += value != 0 ? "=true" : "=false"; break;
        case AnimatorCallKind::SetFloat: out += "=" + FormatNumber(value); break;
        // Integers are stored as floats, so the cast restores the form: 3 prints as "=3", where
        // std::to_string on the float would give "=3.000000".
        case AnimatorCallKind::SetInteger: out += "=" + std::to_string(static_cast<int>(value)); break;
        default: break;
    }
    return out;
}

// Replaces an existing entry of the same name, which resets its value to 0 and may change its
// type. From here on Writable refuses unknown names, but parameters created by earlier writes stay
// usable.
void Animator::AddParameter(std::string name, AnimatorParameterType type) {
    declared_ = true;
    parameters_[std::move(name)] = Parameter{type, 0};
}

// A repeated name is ignored. Declaring a state makes Play strict but leaves parameters open,
// because only AddParameter sets declared_.
void Animator::AddState(std::string name) {
    if (std::find(states_.begin(), states_.end(), name) == states_.end()) states_.push_back(std::move(name));
}

bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

// Null means unknown; the getters turn that into false or 0 without logging or creating anything.
const Animator::Parameter* Animator::Find(std::string_view name) const {
    auto it = parameters_.find(std::string(name));
    return it == parameters_.end() ? nullptr : &it->second;
}

Animator::Parameter* Animator::Writable(std::string_view name, AnimatorParameterType type, const char* call) {
    auto it = parameters_.find(std::string(name));
    if (it == parameters_.end()) {
        if (declared_) {
            Log::Warning(
                "Animator." + std::string(call) + ": parameter '" + std::string(name) + "' does not exist; skipped",
                this);
            return nullptr;
        }
        it = parameters_.emplace(std::string(name), Parameter{type, 0}).first;
    }
    if (it->second.type != type) {
        Log::Warning("Animator." + std::string(call) + ": parameter '" + std::string(name) + "' is a " +
                         TypeName(it->second.type) + ", not a " + TypeName(type) + "; skipped",
                     this);
        return nullptr;
    }
    return &it->second;
}

void Animator::Record(AnimatorCallKind kind, std::string_view name, float value) {
    // Enemies set parameters every frame: keep the most recent calls, not a whole run's.
    const World* w = GetWorld();
    calls_.push_back(AnimatorCall{kind, std::string(name), value, w ? w->frame() : 0});
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = Writable(name, AnimatorParameterType::Bool, "SetBool")) {
        p->value = value ? 1.f : 0.f;
        Record(AnimatorCallKind::SetBool, name, p->value);
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    // Checked before Writable, so a NaN or infinity can't create a parameter on an undeclared
    // controller.
    if (!std::isfinite(value)) {
        Log::Warning("Animator.SetFloat: '" + std::string(name) + "' needs a finite number; skipped", this);
        return;
    }
    if (Parameter* p = Writable(name, AnimatorParameterType::Float, "SetFloat")) {
        p->value = value;
        Record(AnimatorCallKind::SetFloat, name, value);
    }
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* p = Writable(name, AnimatorParameterType::Int, "SetInteger")) {
        p->value = static_cast<float>(value);
        Record(AnimatorCallKind::SetInteger, name, p->value);
    }
}

void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = Writable(name, AnimatorParameterType::Trigger, "SetTrigger")) {
        p->value = 1;
        // The parameter holds 1 but the record carries 0: a trigger call has no argument, and
        // Describe prints only its name.
        Record(AnimatorCallKind::SetTrigger, name, 0);
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Writable(name, AnimatorParameterType::Trigger, "ResetTrigger")) {
        p->value = 0;
        Record(AnimatorCallKind::ResetTrigger, name, 0);
    }
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Bool && p->value != 0;
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Float ? p->value : 0.f;
}

// The type must match exactly; nothing is converted. Reading a Float parameter of 2.5 here gives
// 0, not 2, and no warning is logged.
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Int ? static_cast<int>(p->value) : 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Trigger && p->value != 0;
}

void Animator::Play(std::string_view stateName) {
    // An empty state list accepts any name. Once a state is declared, an unknown name leaves
    // currentState_ as it was.
    if (!states_.empty() && std::find(states_.begin(), states_.end(), stateName) == states_.end()) {
        Log::Warning("Animator.Play: state '" + std::string(stateName) + "' could not be found; skipped", this);
        return;
    }
    currentState_ = std::string(stateName);
    // Playing the state that is already current is recorded again, so the log shows each accepted
    // request.
    Record(AnimatorCallKind::Play, stateName, 0);
}

void Animator::LateUpdate() {
    // The controller has no transitions to wait for, so every set trigger is consumed here.
    for (auto& [name, p] : parameters_)
        if (p.type == AnimatorParameterType::Trigger) p.value = 0;
}

void Animator::BindBone(HumanBodyBones bone, Transform* transform) {
    const auto i = static_cast<size_t>(bone);
    // LastBone converts to 25, the size of the array, so it is the first index refused.
    if (!FL_EXPECT(i < bones_.size(), "Animator::BindBone: pass a real bone, not LastBone")) return;
    bones_[i] = transform;
}

bool Animator::BindBone(std::string_view boneName, Transform* transform) {
    auto bone = ParseBone(boneName);
    if (!bone) {
        Log::Warning("Animator.BindBone: '" + std::string(boneName) + "' is not a humanoid bone; skipped", this);
        return false;
    }
    // The parsed bone is always below LastBone, so the range check in the other overload passes.
    // The result reports that the name was known; it says nothing about whether transform is null.
    BindBone(*bone, transform);
    return true;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    const auto i = static_cast<size_t>(bone);
    return i < bones_.size() ? bones_[i].get() : nullptr;
}

// Looks at the stored ids instead of resolving them with get() as GetBoneTransform does. One bone
// whose id has a nonzero generation is enough.
bool Animator::isHuman() const {
    return std::any_of(bones_.begin(), bones_.end(), [](const Ref<Transform>& b) { return b.id().generation != 0; });
}

std::vector<std::string> Animator::CallLog() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const auto& c : calls_) out.push_back(c.Describe());
    return out;
}

// Reads the bounded record, so triggers dropped by Record or ClearCalls are missing, and a trigger
// set twice is listed twice.
std::vector<std::string> Animator::FiredTriggers() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.kind == AnimatorCallKind::SetTrigger) out.push_back(c.name);
    return out;
}

}  // namespace fl
