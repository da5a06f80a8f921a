/*
 * Steps a male and a female agent through their looks and stores the chosen ones. Start wires the
 * buttons; the arrows lead to ChangeCharacterSet, which moves both indices and then shows the
 * result through ShowModels or ApplyMaterials, depending on characterType. Both of these end in
 * RefreshBorders, which compares the indices on show with the stored ones. Stepping changes only
 * what is displayed; the select buttons are what write to GlobalValue.
 */
#include "game/menus/CharacterSelectionManager.h"

#include "engine/core/World.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/mission/GlobalValue.h"

namespace fl {

namespace {

// (index + direction) wrapped into [0, count), so -1 from 0 is the last look.
int Wrap(int index, int direction, size_t count) {
    // In C++ the remainder keeps the sign of the dividend, hence the added n: from 0 by -1 with
    // five looks, -1 % 5 is -1, plus 5 is 4. The last % brings non-negative cases back: from 4 by
    // +1 gives 0, plus 5 is 5, then 0.
    const int n = static_cast<int>(count);
    if (n <= 0) return 0;
    return ((index + direction) % n + n) % n;
}

// The pointer leads into the list itself, so it holds only while that list is not changed.
template <class T>
const T* AtIndex(const std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(index)];
}

}  // namespace

void CharacterSelectionManager::Start() {
    // The listeners capture this Ref instead of a bare pointer and test it on each click, as a
    // button may still call them once this component is gone.
    Ref<CharacterSelectionManager> self(this);
    if (Button* b = leftButton.get())
        b->onClick.AddListener([self] {
            if (self) self->ChangeCharacterSet(-1);
        });
    if (Button* b = rightButton.get())
        b->onClick.AddListener([self] {
            if (self) self->ChangeCharacterSet(+1);
        });
    if (Button* b = selectMaleButton.get())
        b->onClick.AddListener([self] {
            if (!self) return;
            GlobalValue::CurrentMale(self->selectedMaleIndex);
            self->RefreshBorders();
        });
    if (Button* b = selectFemaleButton.get())
        b->onClick.AddListener([self] {
            if (!self) return;
            GlobalValue::CurrentFemale(self->selectedFemaleIndex);
            self->RefreshBorders();
        });
}

// Either mode needs entries for both agents; if one list is empty, nothing is shown or changed
// here.
void CharacterSelectionManager::OnEnable() {
    if (characterType == CharacterType::Mesh && MeshReady()) {
        ShowModels();
    } else if (characterType == CharacterType::Texture && TextureReady()) {
        if (maleModel) maleModel->SetActive(true);
        if (femaleModel) femaleModel->SetActive(true);
        ApplyMaterials();
    }
}

// Texture models are fixed objects that OnEnable shows again, so they are only hidden. Mesh models
// are instances made by ShowModels and are destroyed, to be built anew next time.
void CharacterSelectionManager::OnDisable() {
    if (characterType == CharacterType::Texture) {
        if (maleModel) maleModel->SetActive(false);
        if (femaleModel) femaleModel->SetActive(false);
    } else {
        DestroyModels();
    }
}

void CharacterSelectionManager::ChangeCharacterSet(int direction) {
    if (characterType == CharacterType::Mesh) {
        if (!MeshReady()) return;
        // Each index wraps by its own list, so the lists may differ in length: with three male and
        // five female looks, three steps right from the start give male 0 and female 3.
        selectedMaleIndex = Wrap(selectedMaleIndex, direction, maleCharacters.size());
        selectedFemaleIndex = Wrap(selectedFemaleIndex, direction, femaleCharacters.size());
        ShowModels();
    } else {
        if (!TextureReady()) return;
        selectedMaleIndex = Wrap(selectedMaleIndex, direction, maleMaterial.size());
        selectedFemaleIndex = Wrap(selectedFemaleIndex, direction, femaleMaterial.size());
        ApplyMaterials();
    }
}

const Prefab* CharacterSelectionManager::GetSelectedMaleCharacter() const {
    return AtIndex(maleCharacters, selectedMaleIndex);
}

const Prefab* CharacterSelectionManager::GetSelectedFemaleCharacter() const {
    return AtIndex(femaleCharacters, selectedFemaleIndex);
}

// The references are reset even when there is no world to destroy the objects in, so calling this
// twice does no harm.
void CharacterSelectionManager::DestroyModels() {
    World* world = World::Current();
    for (Ref<GameObject>* model : {&currentMaleModel, &currentFemaleModel}) {
        if (GameObject* m = model->get(); m && world) world->Destroy(m);
        model->Reset();
    }
}

// The old pair has to go first, as the references below are overwritten and would no longer lead
// to it.
void CharacterSelectionManager::ShowModels() {
    DestroyModels();
    auto place = [](const Prefab* prefab, const Ref<Transform>& at) -> GameObject* {
        // Covers both an index outside the list and an entry that holds no prefab; the agent's
        // model reference is then left empty.
        if (!prefab || !*prefab) return nullptr;
        Transform* spawn = at.get();
        return spawn ? Instantiate(*prefab, spawn->position(), spawn->rotation(), spawn) : Instantiate(*prefab);
    };
    currentMaleModel = place(GetSelectedMaleCharacter(), maleSpawnPoint);
    currentFemaleModel = place(GetSelectedFemaleCharacter(), femaleSpawnPoint);
    RefreshBorders();
}

void CharacterSelectionManager::ApplyMaterials() {
    auto apply = [](const Ref<SkinnedMeshRenderer>& mesh, const std::vector<std::shared_ptr<Material>>& list,
                    int index) {
        SkinnedMeshRenderer* renderer = mesh.get();
        const auto* material = AtIndex(list, index);
        if (!renderer || !material) return;
        // Only the first material slot is swapped, and the whole list is set back, so a mesh with
        // several slots keeps the others.
        auto materials = renderer->sharedMaterials();
        if (materials.empty())
            materials.push_back(*material);
        else
            materials[0] = *material;
        renderer->materials(std::move(materials));
    };
    apply(maleMesh, maleMaterial, selectedMaleIndex);
    apply(femaleMesh, femaleMaterial, selectedFemaleIndex);
    RefreshBorders();
}

// The border marks the stored look, so it goes off while another look is on show and returns when
// the player steps back to it.
void CharacterSelectionManager::RefreshBorders() {
    if (Image* b = maleSelectionBorder.get()) b->enabled(GlobalValue::CurrentMale() == selectedMaleIndex);
    if (Image* b = femaleSelectionBorder.get()) b->enabled(GlobalValue::CurrentFemale() == selectedFemaleIndex);
}

}  // namespace fl
