/*
 * Turns the table state into positioned texts and icons without drawing anything; the level and
 * score lines need gamePlaying, while the call needs only a positive count.
 */
#include "game/GameInfoCorner.h"

#include <cstdio>

#include "game/CGameState.h"
#include "game/GameCards.h"

InfoCornerLayout LayOutInfoCorner(const CGameState& state, bool gamePlaying)
{
    InfoCornerLayout layout;
    if (gamePlaying) {
        // A longer line is cut to 63 bytes and still null-terminated.
        char line[64];
        std::snprintf(line, sizeof(line), "打 %s", state.GetLevelName());
        layout.texts.push_back({2, 4, line});
        std::snprintf(line, sizeof(line), "基础分: %d", state.GetBaseScore());
        layout.texts.push_back({2, 60, line});
    }
    const int count = state.GetCallCount();
    const int face = FaceIndexOf(state.GetCallCard());
    // Two called cards put icons at x 25 and 39.
    if (count > 0) {
        layout.texts.push_back({2, 26, "主"});
        // A call card outside the deck shows no face.
        for (int i = 0; face >= 0 && i < count && i < InfoCorner::kMaxIcons; ++i)
            layout.icons.push_back({InfoCorner::kIconX + i * InfoCorner::kIconStep, InfoCorner::kIconY, face});
    }
    return layout;
}
