#pragma once
// The designer defaults of the tunable values, set on the RemoteData component. Healths share
// one scale, kill rewards are in coins, AlertTimer is in seconds of exposure.
namespace fl {

struct DoubleData {
    double AlertTimer = 3;
    double PlayerHealth = 100;
    double EnemyHealthMelee = 100;
    double EnemyHealthArmed = 100;
    double EnemyHealthSniper = 80;
    double EnemyHealthBoss = 400;
    double KillRewardMelee = 10;
    double KillRewardArmed = 10;
    double KillRewardSniper = 15;
    double KillRewardBoss = 50;
};

struct BooleanData {
    bool Tutorial = true;
    bool CutScene = true;
    bool MedKit = true;
    bool ShowMREC_SettingsPlace = true;
    bool AppOpenPlace = false;  // not read: the "AppOpenPlace" default is the ads manager's
    bool ResetAlertTimeAfterExposed = true;
    bool ShowSloMoAfterEveryKill = false;
    bool ShowSloMoAfterEveryWave = true;
    bool ShowSloMoAfterEveryLevel = true;
    bool MainMenuEveryLevel = false;
    bool DirectInGameOnFirstOpen = true;
};

struct ConfigData {
    DoubleData doubleData;
    BooleanData booleanData;
};

}  // namespace fl
