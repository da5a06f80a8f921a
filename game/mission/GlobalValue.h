#pragma once
// The typed facade over the most used progress keys. No state of its own: every read goes
// straight to PlayerPrefs with default 0 and every write straight back, with no caching and no
// range checks (readers that index authored arrays clamp for themselves).
#include <string_view>

namespace fl {

class GlobalValue {
public:
    static constexpr std::string_view SessionCountString = "SessionCount";
    static constexpr std::string_view FirstRunString = "FirstRun";
    static constexpr std::string_view CurrentChapterString = "CurrentChapter";
    static constexpr std::string_view CurrentLevelString = "CurrentLevel";
    static constexpr std::string_view CurrentWaveString = "CurrentWave";
    static constexpr std::string_view TotalCoinsString = "Coins";  // the one key unlike its property
    static constexpr std::string_view CurrentPistolString = "CurrentPistol";
    static constexpr std::string_view CurrentSniperString = "CurrentSniper";
    static constexpr std::string_view CurrentMaleString = "CurrentMale";
    static constexpr std::string_view CurrentFemaleString = "CurrentFemale";
    static constexpr std::string_view CurrentCharacterString = "CurrentCharacter";
    static constexpr std::string_view CurrentCharacterCustomizationString = "CurrentCharacterCustomization";
    static constexpr std::string_view TotalKeysCollectedString = "TotalKeysCollected";
    static constexpr std::string_view TotalKeysRewardCollectedString = "TotalKeysRewardCollected";
    static constexpr std::string_view CharacterCustomizationString = "CharacterCustomization";

    // Application starts.
    static int SessionCount();
    static void SessionCount(int value);
    // 1 once the menu has loaded in this run; 0 after a clean quit.
    static int FirstRun();
    static void FirstRun(int value);
    // 0-based chapter, level to play next, and wave to start a level at.
    static int CurrentChapter();
    static void CurrentChapter(int value);
    static int CurrentLevel();
    static void CurrentLevel(int value);
    static int CurrentWave();
    static void CurrentWave(int value);
    // The coin balance.
    static int TotalCoins();
    static void TotalCoins(int value);
    // Equipped guns: indices in the pistol and sniper lists.
    static int CurrentPistol();
    static void CurrentPistol(int value);
    static int CurrentSniper();
    static void CurrentSniper(int value);
    // Skin (material) indices of the two characters.
    static int CurrentMale();
    static void CurrentMale(int value);
    static int CurrentFemale();
    static void CurrentFemale(int value);
    // The number that names the character record file.
    static int CurrentCharacter();
    static void CurrentCharacter(int value);
    static int CurrentCharacterCustomization();
    static void CurrentCharacterCustomization(int value);
    // Keys held towards a reward box (3 fill the bar), and boxes opened in this cycle.
    static int TotalKeysCollected();
    static void TotalKeysCollected(int value);
    static int TotalKeysRewardCollected();
    static void TotalKeysRewardCollected(int value);

    // Ownership of one customisation: the int 1 under "CharacterCustomization_<char>_<custom>".
    static void SetCharacterCustomization(int charId, int customId);
    static int GetCharacterCustomization(int charId, int customId);
};

}  // namespace fl
