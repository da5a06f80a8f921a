#include "engine/core/JsonPointer.h"

#include <nlohmann/json.hpp>

namespace fl {

std::string JsonPointerToken(std::string_view key) {
    // The library escapes a token appended to a pointer; drop the pointer's leading '/'.
    return (nlohmann::json::json_pointer() / std::string(key)).to_string().substr(1);
}

}  // namespace fl
