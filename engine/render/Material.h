#pragma once
// A material asset: colour and main texture. Renderers copy shared materials into their own
// instances on first access to materials(), so one object's change never reaches another.
#include <memory>
#include <string_view>

#include "engine/core/AssetCatalog.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace fl {

class Material : public Asset {
public:
    static constexpr std::string_view kAssetKind = "material";

    Material() = default;
    explicit Material(std::string name, Color color = Color::white) : Asset(std::move(name)), color(color) {}
    // A copy, as `new Material(other)` makes one.
    Material(const Material&) = default;

    Color color = Color::white;
    std::shared_ptr<Texture> mainTexture;

    // Content: {"kind": "material", "color": [r, g, b, a] or "#RRGGBB", "mainTexture": name}
    // (both optional; an unknown texture is logged and left empty).
    static std::shared_ptr<Material> FromRecord(const AssetRecord& record, AssetCatalog& catalog) {
        auto m = std::make_shared<Material>();
        if (record.Has("color")) {
            const auto c = record.ColorOf("color");
            if (!c) {
                record.Error("color", "expected [r, g, b] or [r, g, b, a] numbers, or \"#RRGGBB[AA]\"");
                return nullptr;
            }
            m->color = *c;
        }
        if (auto texture = record.Text("mainTexture")) m->mainTexture = catalog.Get<Texture>(*texture);
        return m;
    }
};

}  // namespace fl
