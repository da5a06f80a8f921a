/*
 * Validators that reject an option's text with a message, where an empty string means it passed,
 * and a parse wrapper that turns CLI11's exceptions into an exit status.
 */
#include "app/fieldline/OptionChecks.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace fl::app {

CLI::Validator UnsignedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
                return "'" + text + "' is not an unsigned whole number";
            // strtoull returns the largest value both for that number itself and on overflow, so
            // errno alone tells them apart, and it must be cleared first because success leaves it
            // unchanged.
            errno = 0;
            std::strtoull(text.c_str(), nullptr, 10);
            if (errno == ERANGE)
                return "'" + text + "' is above " + std::to_string(std::numeric_limits<uint64_t>::max());
            return {};
        },
        "UINT64");
}

CLI::Validator FinitePositive() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // Text left after the number, as in "5x", is refused. "inf", "nan" and an overflowing
            // "1e999" parse, and fall to the next test.
            if (text.empty() || *end != '\0') return "'" + text + "' is not a number";
            if (!std::isfinite(value) || value <= 0) return "'" + text + "' is not a finite number above 0";
            return {};
        },
        "POSITIVE");
}

CLI::Validator NonEmpty() {
    return CLI::Validator([](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
                          "NONEMPTY");
}

std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 prints help and version itself, or the error with a hint; its own exit codes
        // (105 to 109 for bad values) are not ours.
        const int code = app.exit(e);
        return code == static_cast<int>(CLI::ExitCodes::Success) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    return std::nullopt;
}

}  // namespace fl::app
