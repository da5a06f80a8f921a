#pragma once
// `fieldline validate`: checks the content folder and prints each problem as
// "file#/pointer: what was expected", then a one-line summary.
#include <filesystem>
#include <ostream>

namespace fl::app {

// 0 when the content is sound, 1 when there is any problem.
int RunValidate(const std::filesystem::path& contentDir, std::ostream& out);

}  // namespace fl::app
