/*
 * Deals random textures onto the soldiers' materials, using its by-value pools as working lists,
 * so each draw shrinks them while the caller's own lists stay whole.
 */
#include "game/mission/level/DistinctSkins.h"

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/enemies/BaseCustomAI.h"

namespace fl {

void DrawDistinctSkins(const std::vector<BaseCustomAI*>& soldiers, std::vector<std::shared_ptr<Texture>> skins,
                       std::vector<std::shared_ptr<Texture>> faces, bool miniBossesToo) {
    World* world = World::Current();
    for (BaseCustomAI* brain : soldiers) {
        if (brain->isSniper || brain->isBoss || (brain->isMiniBoss && !miniBossesToo)) break;
        // Checked before each draw, since an empty pool has no index to pick; the soldiers left
        // over keep their current look.
        if (skins.empty() || !world) break;
        const int index = world->random().Range(0, static_cast<int>(skins.size()));
        const std::shared_ptr<Texture> skin = skins[static_cast<size_t>(index)];
        if (brain->forSkin) {
            const auto& materials = brain->forSkin->materials();
            if (!materials.empty() && materials[0]) materials[0]->mainTexture = skin;
        }
        if (brain->forFace) {
            const auto& materials = brain->forFace->materials();
            // Slot 0 takes the body skin and slot 1 the face; with fewer than two materials
            // neither changes.
            if (materials.size() > 1) {
                if (materials[0]) materials[0]->mainTexture = skin;
                if (index < static_cast<int>(faces.size()) && materials[1])
                    materials[1]->mainTexture = faces[static_cast<size_t>(index)];
            }
        }
        // Erasing the same index from both keeps pairs aligned: skins A B C with faces a b,
        // drawing 1, leaves A C and a, so C still has no face.
        skins.erase(skins.begin() + index);
        if (index < static_cast<int>(faces.size())) faces.erase(faces.begin() + index);
    }
}

}  // namespace fl
