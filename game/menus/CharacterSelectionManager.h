#pragma once
// The agents screen: both agents, male and female side by side, stepped through their looks
// together by the left and right buttons; a select button under each stores that agent's
// look ("CurrentMale", "CurrentFemale"), which the level dresses its agents with. Either whole
// models are swapped (Mesh) or one model per agent has its skin material swapped (Texture).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Prefab.h"

namespace fl {

class Button;
class Image;
class SkinnedMeshRenderer;

enum class CharacterType : int { Mesh = 0, Texture = 1 };

class CharacterSelectionManager : public Behaviour {
public:
    CharacterType characterType = CharacterType::Texture;
    std::vector<Prefab> maleCharacters, femaleCharacters;
    Ref<GameObject> maleModel, femaleModel;
    std::vector<std::shared_ptr<Material>> maleMaterial, femaleMaterial;
    Ref<SkinnedMeshRenderer> maleMesh, femaleMesh;
    Ref<Transform> maleSpawnPoint, femaleSpawnPoint;
    Ref<Button> leftButton, rightButton, selectMaleButton, selectFemaleButton;
    Ref<Image> maleSelectionBorder, femaleSelectionBorder;
    int selectedMaleIndex = 0;
    int selectedFemaleIndex = 0;
    Ref<GameObject> currentMaleModel, currentFemaleModel;

    const Prefab* GetSelectedMaleCharacter() const;
    const Prefab* GetSelectedFemaleCharacter() const;
    void DestroyModels();
    void ChangeCharacterSet(int direction);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool MeshReady() const { return !maleCharacters.empty() && !femaleCharacters.empty(); }
    bool TextureReady() const { return !maleMaterial.empty() && !femaleMaterial.empty(); }
    void ShowModels();
    void ApplyMaterials();
    void RefreshBorders();
};

}  // namespace fl
