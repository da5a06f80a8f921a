#pragma once
// Reading references to the asset catalogue: a name must exist and be of the kind the field
// holds. A bad reference is reported and cleared, so the scene goes on without that asset.
#include <string>
#include <string_view>
#include <vector>

#include "scenes/content/GameContent.h"
#include "scenes/content/JsonNode.h"

namespace fl::content {

bool ReadAsset(JsonNode& node, std::string_view key, std::string& out, std::string_view kind,
               const AssetIndex& assets);
bool ReadAssets(JsonNode& node, std::string_view key, std::vector<std::string>& out, std::string_view kind,
                const AssetIndex& assets);

}  // namespace fl::content
