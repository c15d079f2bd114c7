#pragma once

// What unlocks a skin: a kind of achievement and the value it must reach. Filled by whoever
// builds the skins list; nothing in the game evaluates it.
struct LockDetails {
    enum class Type { BestScore = 0, TotalScore = 1, PlayCount = 2, Combo = 3 };

    Type type = Type::BestScore;
    int value = 0;
};
