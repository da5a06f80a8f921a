#pragma once
// `fieldline validate`: every problem of the content folder, each with file, JSON pointer and
// what was expected. Empty when the content is sound.
#include <vector>

#include "scenes/content/ContentPaths.h"
#include "scenes/content/ContentProblem.h"

namespace fl {

std::vector<ContentProblem> ValidateContent(const ContentPaths& paths);
// What a deployer must still change (the placeholder MAX SDK key); it does not make the content
// invalid.
std::vector<ContentProblem> ContentWarnings(const ContentPaths& paths);

}  // namespace fl
