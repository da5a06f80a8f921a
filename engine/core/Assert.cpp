/*
 * Holds one process-wide contract handler behind a mutex and passes each violation to a copy of
 * it, so whether the caller carries on depends on the handler returning, throwing or aborting.
 */
#include "engine/core/Assert.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "engine/core/Log.h"

namespace fl {
namespace {
std::mutex gMutex;
void DefaultHandler(std::string_view message, const char* file, int line) {
    Log::Error(std::string("contract violation: ") + std::string(message) + " [" + file + ":" +
               std::to_string(line) + "]");
    std::abort();
}
AssertHandler& Handler() {
    static AssertHandler handler = DefaultHandler;
    return handler;
}
}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    std::lock_guard lock(gMutex);
    AssertHandler previous = std::move(Handler());
    // An empty handler restores the default, so a report never calls an empty function.
    Handler() = handler ? std::move(handler) : AssertHandler(DefaultHandler);
    return previous;
}

void ReportContractViolation(std::string_view message, const char* file, int line) {
    AssertHandler handler;
    {
        // Only the copy happens under the lock: a handler that calls SetAssertHandler would
        // otherwise lock the same non-recursive mutex twice.
        std::lock_guard lock(gMutex);
        handler = Handler();
    }
    handler(message, file, line);
}

void ThrowingAssertHandler(std::string_view message, const char* file, int line) {
    throw ContractViolation(std::string(message), true, std::string(file) + ":" + std::to_string(line));
}

void ContinuingAssertHandler(std::string_view message, const char* file, int line) {
    throw ContractViolation(std::string(message), false, std::string(file) + ":" + std::to_string(line));
}

}  // namespace fl
