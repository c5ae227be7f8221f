#pragma once
// What the table state's information corner shows at the table view's top
// left: the level being played and the base score while a hand runs, and the
// current trump call as corners of its card's face. The Windows painter draws
// exactly this.

#include <string>
#include <vector>

class CGameState;

struct InfoCornerText {
    int x;
    int y;
    std::string text;   // code page 936
};

struct InfoCornerIcon {
    int x;
    int y;
    int face;   // the card's face index
};

struct InfoCornerLayout {
    std::vector<InfoCornerText> texts;
    std::vector<InfoCornerIcon> icons;
};

namespace InfoCorner {
constexpr unsigned kTextColour = 0x00FFFF;   // COLORREF yellow
constexpr int kFontHeight = 16;
// The rectangle repainted after a change.
constexpr int kRedrawWidth = 68;
constexpr int kRedrawHeight = 54;
// The top-left corner of a face drawn per called card.
constexpr int kIconWidth = 16;
constexpr int kIconHeight = 30;
constexpr int kIconX = 25;
constexpr int kIconStep = 14;
constexpr int kIconY = 22;
// A call shows one or two cards; a larger count is not drawn past two.
constexpr int kMaxIcons = 2;
}  // namespace InfoCorner

InfoCornerLayout LayOutInfoCorner(const CGameState& state, bool gamePlaying);
