#pragma once
// What every fuzz target shares: the shipped content (read once, for the names a level may
// refer to) and a quiet log, so a run prints only what the fuzzer finds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "scenes/content/GameContent.h"

namespace fl::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// The input as JSON the way the loaders see it (within the content files' limits); discarded
// when it is not JSON or goes past them.
inline nlohmann::json Parse(std::string_view text) {
    std::string error;
    auto doc = ParseBoundedJson(text, "fuzz input", JsonLimits::Content(), error);
    return doc ? std::move(*doc) : nlohmann::json(nlohmann::json::value_t::discarded);
}

// The shipped content of the source tree this target was built from.
const content::GameContent& Shipped();

// Silences the console for the whole run (captures still see everything).
void Quiet();

}  // namespace fl::fuzz
