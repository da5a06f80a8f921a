#pragma once
// A texture asset: a name and a pixel size. Headless, nothing is decoded.
#include <memory>
#include <string_view>

#include "engine/core/AssetCatalog.h"

namespace fl {

class Texture : public Asset {
public:
    static constexpr std::string_view kAssetKind = "texture";

    Texture() = default;
    Texture(std::string name, int width, int height) : Asset(std::move(name)), width(width), height(height) {}

    int width = 0;
    int height = 0;

    // Content: {"kind": "texture", "size": [w, h]} (size optional).
    static std::shared_ptr<Texture> FromRecord(const AssetRecord& record, AssetCatalog&) {
        auto t = std::make_shared<Texture>();
        if (record.Has("size")) {
            const auto size = record.Pair("size");
            if (!size || size->x < 0 || size->y < 0) {
                record.Error("size", "expected [width, height], two numbers >= 0");
                return nullptr;
            }
            t->width = static_cast<int>(size->x);
            t->height = static_cast<int>(size->y);
        }
        return t;
    }
};

}  // namespace fl
