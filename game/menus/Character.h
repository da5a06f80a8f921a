#pragma once
// An agent record: upgrade levels (health, hiding, reload speed, cost), unlock rule and the
// cosmetic items, with its progress kept in "<characterName>_CharacterData.json" of the data
// folder. The file name comes from the authored name only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

enum class CharacterComponentType : int {
    Head = 0,
    Hat = 1,
    Glasses = 2,
    Shirt = 3,
    Pants = 4,
    Shoes = 5,
    FullBody = 6
};
enum class RenderType : int { Mesh = 0, Texture = 1 };

struct CustomizationDetail {
    std::string name;
    int componentId = 0;
    CharacterComponentType componentType = CharacterComponentType::Head;
    RenderType meshesType = RenderType::Mesh;
};

struct CharacterCustomization {
    std::string name;
    int customizationUpgradedLevel = 0;
    std::string icon;
    bool comingSoon = false, isBought = false, isUnlocked = false, isSelected = false;
    std::string lockedImg, unlockedImg;
    float customizationPriceToUnlock = 0;
    int levelToUnlockAt = 0;
    std::string unlockCondition;
    std::vector<CustomizationDetail> customizationDetails;
};

class Character {
public:
    float currentHealth = 0, currentHiding = 0, curentReloadSpeed = 0, currentCostToUpgrade = 0;
    int characterUpgradedLevel = 0;
    std::string characterName;
    std::vector<float> characterLevels, healthLevels, hidingLevels, reloadSpeedLevels, costToUpgrade;
    std::string icon;
    bool comingSoon = false, isBought = false, isUnlocked = false, isSelected = false;
    std::string lockedImg, unlockedImg;
    float characterPriceToUnlock = 0;
    int levelToUnlockAt = 0;
    std::string unlockCondition;
    std::vector<CharacterCustomization> characterCustomizations;
    // The name the catalogue gave; it alone names the file. Empty: characterName.
    std::string authoredName;

    // "<name>_CharacterData.json", or nullopt (logged) when the name cannot name a file.
    std::optional<std::string> FileName() const;
    void SetCurrentStats();
    bool SaveCharacterDataToFile() const;
    // A file that does not describe a usable record is kept aside and the record is left as
    // it was (logged). False when no file was applied.
    bool LoadCharacterDataFromFile();
    void ResetCharacterData();
    void UpgradeCharacter();
    void BuyGun();
    // The whole record, indented, to "<CurrentCharacter>_CharacterData.json".
    void SaveCharacter() const;
    static std::unique_ptr<Character> LoadCharacter();

    std::string ToFileJson() const;
    static std::optional<Character> FromFileJson(const Character& base, std::string_view text, std::string& why);

private:
    float At(const std::vector<float>& table) const;
};

// The authored records of content/characters.json ("characters": [...]); bad entries are
// logged and skipped.
std::vector<std::shared_ptr<Character>> ParseCharacters(std::string_view text, std::string_view source,
                                                        std::vector<std::string>* errors = nullptr);

}  // namespace fl
