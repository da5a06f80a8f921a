#pragma once
// Something drawn with a list of materials. sharedMaterials are the assets as assigned;
// materials() gives this renderer's own instances: the first call copies every shared
// material it still uses into a per-renderer instance, so changing one enemy's material never
// changes another's. After that, sharedMaterials() returns the instances too.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace fl {

class Renderer : public Behaviour {
public:
    using MaterialList = std::vector<std::shared_ptr<Material>>;

    const MaterialList& sharedMaterials() const { return materials_; }
    void sharedMaterials(MaterialList list);
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void sharedMaterial(std::shared_ptr<Material> m);

    // This renderer's instances (made on first call; empty entries stay empty).
    const MaterialList& materials();
    // Assigns the list as sharedMaterials(list) does: the next materials() call copies them,
    // so a material assigned to several renderers is never changed through one of them.
    void materials(MaterialList list);
    std::shared_ptr<Material> material();
    void material(std::shared_ptr<Material> m);

    // True when the slot holds this renderer's own instance.
    bool IsInstance(size_t slot) const { return slot < owned_.size() && owned_[slot]; }

    bool isVisible() const;  // enabled and on an active object (headless: nothing is culled)

private:
    MaterialList materials_;
    std::vector<bool> owned_;
};

}  // namespace fl
