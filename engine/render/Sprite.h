#pragma once
// A sprite asset: a named region of a texture with a native size in pixels. Header-only, so
// the UI can show sprites without linking the renderer.
#include <memory>
#include <string_view>

#include "engine/core/AssetCatalog.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace fl {

class Sprite : public Asset {
public:
    static constexpr std::string_view kAssetKind = "sprite";

    Sprite() = default;
    Sprite(std::string name, Vector2 size, float pixelsPerUnit = 100)
        : Asset(std::move(name)), rect(0, 0, size.x, size.y), pixelsPerUnit(pixelsPerUnit) {}

    Rect rect;  // region in the texture; rect.size() is the native size in pixels
    float pixelsPerUnit = 100;
    std::shared_ptr<Texture> texture;

    // Content: {"kind": "sprite", "size": [w, h], "pixelsPerUnit": n, "texture": name} (all
    // optional; an unknown texture is logged and left empty).
    static std::shared_ptr<Sprite> FromRecord(const AssetRecord& record, AssetCatalog& catalog) {
        auto s = std::make_shared<Sprite>();
        if (record.Has("size")) {
            const auto size = record.Pair("size");
            if (!size || size->x < 0 || size->y < 0) {
                record.Error("size", "expected [width, height], two numbers >= 0");
                return nullptr;
            }
            s->rect = Rect(0, 0, size->x, size->y);
        }
        s->pixelsPerUnit = record.Number("pixelsPerUnit", 100);
        if (!(s->pixelsPerUnit > 0)) {
            record.Error("pixelsPerUnit", "expected a number > 0");
            return nullptr;
        }
        if (auto texture = record.Text("texture")) s->texture = catalog.Get<Texture>(*texture);
        return s;
    }
};

}  // namespace fl
