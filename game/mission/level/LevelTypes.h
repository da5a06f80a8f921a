#pragma once
// The two enumerations every level record, player and director shares.

namespace fl {

// The weapon family of a player character or of a wave's controlled player.
enum class WeaponType : int { Pistol = 0, Sniper = 1 };

// Which of the two player characters a wave field names. Pistol means player1 (female),
// Sniper means player2 (male).
enum class PlayerMovementType : int { Sniper = 0, Pistol = 1, None = 2, Both = 3 };

constexpr bool IncludesPistolPlayer(PlayerMovementType type) {
    return type == PlayerMovementType::Pistol || type == PlayerMovementType::Both;
}

constexpr bool IncludesSniperPlayer(PlayerMovementType type) {
    return type == PlayerMovementType::Sniper || type == PlayerMovementType::Both;
}

}  // namespace fl
