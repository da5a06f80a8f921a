#pragma once
// A key as one JSON pointer reference token ('~' as "~0", '/' as "~1"), for error messages
// that name where in a file a bad value sits.
#include <string>
#include <string_view>

namespace fl {

std::string JsonPointerToken(std::string_view key);

}  // namespace fl
