#pragma once
// Every call the engine makes into game code runs through GuardedCall: update passes and the
// other lifecycle callbacks, routine resumes, delayed calls, main-thread dispatcher tasks,
// tween callbacks, UI events, service continuations and scene builds. One policy for what
// an exception out of a callback does:
//  - a fatal ContractViolation (the tests' handler) passes through, out of World::Step, so the
//    test fails wherever the broken contract was;
//  - a non-fatal one (the runner's handler, which counted it) is logged with the call site
//    and the callback is abandoned; the game goes on;
//  - any other exception (bad data) is logged with the call site and the callback skipped.
// True when the callback returned normally.
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace fl {

class Object;
class Component;

// Names the callback for the log line; described only once something was thrown.
class CallSite {
public:
    CallSite(const char* what) : what_(what) {}  // NOLINT: implicit, "a dispatcher task"
    // A component's own callback ("Update"), named with the component's type and object.
    CallSite(const char* callback, const Component& component) : what_(callback), component_(&component) {}
    // Something done for an object ("a tween's OnComplete" for its target), with a detail
    // such as a UI listener's method name.
    CallSite(const char* what, const Object* context, std::string_view detail = {})
        : what_(what), context_(context), detail_(detail) {}

    std::string Describe() const;
    const Object* context() const;

private:
    const char* what_;
    const Component* component_ = nullptr;
    const Object* context_ = nullptr;
    std::string_view detail_;
};

namespace detail {
// Inside a catch block: rethrows a fatal ContractViolation, logs anything else.
void HandleCallbackException(const CallSite& site);
}  // namespace detail

template <class F>
bool GuardedCall(const CallSite& site, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (...) {
        detail::HandleCallbackException(site);
        return false;
    }
}

// The same, naming the site only once something was thrown (per-frame paths whose site takes
// a look-up, such as a routine's owner).
template <class MakeSite, class F>
requires std::is_invocable_r_v<CallSite, MakeSite&>
bool GuardedCall(MakeSite&& site, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (...) {
        detail::HandleCallbackException(site());
        return false;
    }
}

}  // namespace fl
