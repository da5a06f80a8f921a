#pragma once
// Checks of option values that CLI11's own validators let through: "nan" and "inf" pass
// PositiveNumber, "-1" wraps into an unsigned seed, and an empty path means the current folder.
#include <CLI/CLI.hpp>

namespace fl::app {

// A decimal unsigned 64-bit number: digits only, no sign, no overflow.
CLI::Validator UnsignedNumber();
// A finite number above zero.
CLI::Validator FinitePositive();
// Not an empty string.
CLI::Validator NonEmpty();

// Parses the command line; a parse error prints the parser's message and gives exit status 1
// (the README's for bad options), help and version give 0. Nullopt: go on and run.
std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv);

}  // namespace fl::app
