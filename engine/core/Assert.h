#pragma once
// Contract violations by programmers (not bad data) go through one replaceable handler.
// The message says what to do instead. The default handler logs and aborts; tests throw a
// fatal ContractViolation (it leaves every guarded call site, so the test fails); the headless
// runner counts each one and throws a non-fatal one: the callback site that catches it (see
// Guarded.h) logs it with its own name and the game goes on; the run's exit code reports it.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace fl {

using AssertHandler = std::function<void(std::string_view message, const char* file, int line)>;

// Installs a handler and returns the previous one.
AssertHandler SetAssertHandler(AssertHandler handler);
void ReportContractViolation(std::string_view message, const char* file, int line);

// Abandons the operation that broke the contract. A fatal one passes through every guarded
// call site; a non-fatal one is logged and skipped by the innermost.
struct ContractViolation : std::runtime_error {
    explicit ContractViolation(const std::string& message, bool fatal = true, std::string where = {})
        : std::runtime_error(message), fatal(fatal), where(std::move(where)) {}
    bool fatal = true;
    std::string where;  // "file:line" of the broken contract, when known
};
// Tests and debug builds: a fatal ContractViolation.
void ThrowingAssertHandler(std::string_view message, const char* file, int line);
// The release policy without counting: a non-fatal ContractViolation.
void ContinuingAssertHandler(std::string_view message, const char* file, int line);

// Installs a handler for a scope and puts the previous one back when the scope ends.
class ScopedAssertHandler {
public:
    explicit ScopedAssertHandler(AssertHandler handler) : previous_(SetAssertHandler(std::move(handler))) {}
    ~ScopedAssertHandler() { SetAssertHandler(std::move(previous_)); }
    ScopedAssertHandler(const ScopedAssertHandler&) = delete;
    ScopedAssertHandler& operator=(const ScopedAssertHandler&) = delete;

private:
    AssertHandler previous_;
};

}  // namespace fl

// Evaluates to true when the contract holds; on a violation the handler runs and, if it
// returns, the caller skips the operation.
#define FL_EXPECT(cond, message) \
    ((cond) ? true : (::fl::ReportContractViolation((message), __FILE__, __LINE__), false))
