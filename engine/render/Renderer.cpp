/*
 * Manages a renderer's material slots and turns shared materials into private copies on demand.
 * owned_ runs parallel to materials_ and marks the slots already copied; each assignment clears
 * the mark, so the next materials() call copies again.
 */
#include "engine/render/Renderer.h"

namespace fl {

void Renderer::sharedMaterials(MaterialList list) {
    materials_ = std::move(list);
    owned_.assign(materials_.size(), false);
}

void Renderer::sharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
        return;
    }
    materials_[0] = std::move(m);
    owned_[0] = false;
}

const Renderer::MaterialList& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (!materials_[i] || owned_[i]) continue;
        // One copy per slot: a material used in two slots becomes two instances. The copy still
        // shares its mainTexture.
        auto instance = std::make_shared<Material>(*materials_[i]);
        instance->name += " (Instance)";
        materials_[i] = std::move(instance);
        owned_[i] = true;
    }
    return materials_;
}

void Renderer::materials(MaterialList list) { sharedMaterials(std::move(list)); }

std::shared_ptr<Material> Renderer::material() {
    // Instances are made for all filled slots, not just the first.
    const MaterialList& list = materials();
    return list.empty() ? nullptr : list[0];
}

void Renderer::material(std::shared_ptr<Material> m) { sharedMaterial(std::move(m)); }

bool Renderer::isVisible() const { return isActiveAndEnabled(); }

}  // namespace fl
