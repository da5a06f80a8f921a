/*
 * Turns an exception already in flight into one log line that says which callback it came from.
 * GuardedCall's catch block enters HandleCallbackException, which rethrows to sort the exception
 * by type, then asks the CallSite for its text and for the object to attach.
 */
#include "engine/core/Guarded.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace fl {

namespace {
// The demangler allocates with malloc, hence std::free as deleter. "fl::Mover" becomes "Mover",
// but a template name stays whole, since its last "::" may sit inside the arguments:
// "a::Box<b::C>" would be cut to "C>".
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string out = status == 0 && name ? name.get() : type.name();
    // The class's own name: namespaces only lengthen the line.
    if (out.find('<') == std::string::npos)
        if (const size_t colon = out.rfind("::"); colon != std::string::npos) out.erase(0, colon + 2);
    return out;
}
}  // namespace

const Object* CallSite::context() const { return component_ ? component_ : context_; }

std::string CallSite::Describe() const {
    std::string out = what_;
    if (component_) {
        out += " of ";
        out += component_->GetName();
        out += " [" + TypeName(typeid(*component_)) + "]";
        return out;
    }
    if (!detail_.empty()) out += " (" + std::string(detail_) + ")";
    if (context_) {
        out += " on ";
        out += context_->GetName();
    }
    return out;
}

namespace detail {

void HandleCallbackException(const CallSite& site) {
    try {
        // A bare throw needs an exception being handled; without one it terminates the program.
        throw;
    } catch (const ContractViolation& v) {
        if (v.fatal) throw;
        Log::Error("contract violation in " + site.Describe() + ": " + v.what() +
                       (v.where.empty() ? std::string() : " [" + v.where + "]"),
                   site.context());
    } catch (const std::exception& e) {
        Log::Error("exception in " + site.Describe() + ": " + e.what(), site.context());
    } catch (...) {
        Log::Error("exception in " + site.Describe(), site.context());
    }
}

}  // namespace detail
}  // namespace fl
