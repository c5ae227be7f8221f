#include "tools/skinart/CardFaces.h"

#include <algorithm>
#include <cmath>

#include "tools/skinart/PixelFont.h"
#include "tools/skinart/RgbImage.h"
#include "tools/skinart/SkinPainter.h"

namespace {

constexpr int kRadius = 6;
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kPaper = Rgb(253, 252, 247);
constexpr uint32_t kEdge = Rgb(120, 120, 120);
constexpr uint32_t kRed = Rgb(204, 20, 28);
constexpr uint32_t kBlack = Rgb(24, 24, 30);
constexpr uint32_t kGold = Rgb(222, 176, 48);
constexpr uint32_t kBlue = Rgb(36, 72, 156);

const char* const kRankLabels[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};

uint32_t SuitColour(int suit)
{
    return suit == 0 || suit == 2 ? kRed : kBlack;
}

// The rank order of the position within a suit: 0 is the "3", 12 the "2".
int RankOfPosition(int position)
{
    return (position + 1) % 13;
}

void DrawBlank(RgbImage& card)
{
    FillRect(card, 0, 0, card.Width(), card.Height(), kWhite);
    FillRoundRect(card, 0, 0, card.Width(), card.Height(), kRadius, kEdge);
    FillRoundRectGradient(card, 1, 1, card.Width() - 2, card.Height() - 2, kRadius - 1, kWhite, kPaper);
}

// The corner index: rank over a small pip, drawn top left and turned into the bottom right.
void DrawCorners(RgbImage& card, const std::string& rank, int suit, uint32_t colour)
{
    RgbImage corner(16, 32, kWhite);
    // Drawn on the card's paper, so the turned copy matches its corner too.
    for (int y = 0; y < corner.Height(); ++y)
        for (int x = 0; x < corner.Width(); ++x) corner.Set(x, y, card.At(3 + x, 4 + y));
    if (rank == "10") {
        // A narrow "1" and "0" side by side fit the corner.
        FillRect(corner, 1, 0, 2, 14, colour);
        FillRect(corner, 0, 1, 1, 2, colour);
        FrameRoundRect(corner, 5, 0, 10, 14, 4, 2, colour);
    } else {
        DrawText(corner, (16 - TextWidth(rank, 2)) / 2, 0, rank, 2, colour);
    }
    if (suit >= 0) DrawSuit(corner, suit, 8, 23, 11, colour);
    card.Paste(corner, 3, 4);
    card.Paste(corner, card.Width() - 3 - corner.Width(), card.Height() - 4 - corner.Height(), true);
}

// Pip centres of the ranks 2..10 in the pip field, in fractions (column 0..2, row 0..6 of 6).
struct Pip {
    int column;
    int row;
};

void DrawPips(RgbImage& card, int rank, int suit, uint32_t colour)
{
    static const std::vector<Pip> kLayouts[9] = {
        {{1, 0}, {1, 6}},                                                          // 2
        {{1, 0}, {1, 3}, {1, 6}},                                                  // 3
        {{0, 0}, {2, 0}, {0, 6}, {2, 6}},                                          // 4
        {{0, 0}, {2, 0}, {1, 3}, {0, 6}, {2, 6}},                                  // 5
        {{0, 0}, {2, 0}, {0, 3}, {2, 3}, {0, 6}, {2, 6}},                          // 6
        {{0, 0}, {2, 0}, {1, 1}, {0, 3}, {2, 3}, {0, 6}, {2, 6}},                  // 7
        {{0, 0}, {2, 0}, {1, 1}, {0, 3}, {2, 3}, {1, 5}, {0, 6}, {2, 6}},          // 8
        {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {1, 3}, {0, 4}, {2, 4}, {0, 6}, {2, 6}},  // 9
        {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}, {0, 4}, {2, 4}, {1, 5}, {0, 6}, {2, 6}}, // 10
    };
    const int count = rank + 2; // label 0 is the "2"
    if (count < 2 || count > 10) return;
    const double left = 26, right = 56, top = 20, bottom = 90;
    const double size = count >= 9 ? 14 : 16;
    for (const Pip& p : kLayouts[count - 2]) {
        const double x = left + (right - left) * p.column / 2.0;
        const double y = top + (bottom - top) * p.row / 6.0;
        DrawSuit(card, suit, x, y, size, colour, p.row > 3);
    }
}

void DrawAce(RgbImage& card, int suit, uint32_t colour)
{
    const double cx = card.Width() / 2.0, cy = card.Height() / 2.0;
    if (suit == 3) {
        FillEllipse(card, cx, cy, 25, 25, kGold);
        FillEllipse(card, cx, cy, 23, 23, kPaper);
    }
    DrawSuit(card, suit, cx, cy, suit == 3 ? 36 : 34, colour);
}

// Court cards: a framed portrait panel with the rank letter, a crown, sceptre
// or plume, and the suit, drawn in the top half and turned into the bottom half.
void DrawCourt(RgbImage& card, int rank, int suit, uint32_t colour)
{
    const int x0 = 17, y0 = 13, w = 48, h = 84;
    FillRect(card, x0, y0, w, h, colour);
    FillRect(card, x0 + 1, y0 + 1, w - 2, h - 2, kGold);
    RgbImage half(w - 4, (h - 4) / 2, 0);
    VerticalGradient(half, 0, 0, half.Width(), half.Height(), Rgb(250, 236, 196), Rgb(236, 206, 140));
    const uint32_t robe = suit == 0 || suit == 2 ? kBlue : Rgb(170, 30, 40);
    // Shoulders and robe, widening from the neck down to the panel's middle.
    const double mid = half.Width() / 2.0;
    FillShape(half, 0, 28, half.Width(), half.Height(),
              [=](double px, double py) {
                  const double spread = std::min(18.0, 6 + (py - 28) * 1.6);
                  return py >= 28 && std::fabs(px - mid) <= spread;
              },
              robe);
    FillShape(half, 0, 28, half.Width(), half.Height(),
              [=](double px, double py) { return py >= 29 && std::fabs(px - mid) <= 2 + (py - 29) * 0.25; }, kGold);
    FillRect(half, static_cast<int>(mid) - 14, half.Height() - 3, 28, 1, kGold);
    // Head.
    FillEllipse(half, half.Width() / 2.0, 22, 7, 8, Rgb(246, 214, 178));
    FillRect(half, half.Width() / 2 - 3, 21, 2, 2, kBlack);
    FillRect(half, half.Width() / 2 + 2, 21, 2, 2, kBlack);
    const double cx = half.Width() / 2.0;
    if (rank == 11) { // king: a crown
        FillRect(half, static_cast<int>(cx) - 8, 9, 17, 5, kGold);
        for (int i = -1; i <= 1; ++i)
            FillShape(half, 0, 0, half.Width(), 14,
                      [=](double px, double py) { return py >= 3 && py <= 10 && std::fabs(px - (cx + 6.5 * i)) <= (py - 3) * 0.45; },
                      kGold);
        FillRect(half, static_cast<int>(cx) - 8, 12, 17, 1, kRed);
    } else if (rank == 10) { // queen: a small crown with a pearl
        FillEllipse(half, cx, 11, 7, 3.5, kGold);
        FillEllipse(half, cx, 7, 2, 2, kWhite);
    } else { // jack: a cap with a plume
        FillEllipse(half, cx, 13, 8, 4, robe);
        DrawLine(half, cx + 4, 12, cx + 12, 3, 2, kRed);
    }
    const std::string letter = kRankLabels[rank];
    DrawText(half, 3, 3, letter, 2, colour);
    DrawSuit(half, suit, half.Width() - 8, 8, 9, colour);
    card.Paste(half, x0 + 2, y0 + 2);
    card.Paste(half, x0 + 2, y0 + 2 + half.Height(), true);
    FillRect(card, x0 + 2, y0 + 2 + half.Height(), w - 4, 1, colour);
}

void DrawJoker(RgbImage& card, bool big)
{
    const uint32_t ink = big ? kRed : kBlack;
    // "JOKER" down both corners.
    RgbImage column(7, 46, 0);
    for (int y = 0; y < column.Height(); ++y)
        for (int x = 0; x < column.Width(); ++x) column.Set(x, y, card.At(4 + x, 5 + y));
    const std::string word = "JOKER";
    for (size_t i = 0; i < word.size(); ++i) DrawText(column, 1, static_cast<int>(i) * 9, std::string(1, word[i]), 1, ink);
    card.Paste(column, 4, 5);
    card.Paste(column, card.Width() - 4 - column.Width(), card.Height() - 5 - column.Height(), true);
    // A jester's star: the big joker in colour, the small one in black and grey.
    const double cx = card.Width() / 2.0 + 2, cy = card.Height() / 2.0 - 4;
    const uint32_t ring = big ? kGold : Rgb(150, 150, 150);
    FillShape(card, 10, 10, 80, 90, StarShape(cx, cy, 27, 12, 5), ring);
    FillShape(card, 10, 10, 80, 90, StarShape(cx, cy, 22, 9.5, 5), big ? kRed : kBlack);
    FillEllipse(card, cx, cy, 7, 7, big ? kGold : Rgb(200, 200, 200));
    FillEllipse(card, cx, cy, 3, 3, big ? kBlue : kBlack);
    DrawTextCentred(card, static_cast<int>(cx), 88, "JOKER", 1, ink);
    FillRect(card, static_cast<int>(cx) - 16, 94, 33, 1, ring);
}

} // namespace

std::string FaceRankText(int face)
{
    if (face == 52 || face == 53) return "JOKER";
    if (face < 0 || face > 53) return std::string();
    return kRankLabels[RankOfPosition(face % 13)];
}

RgbImage DrawCardFace(int face)
{
    RgbImage card(kCardFaceWidth, kCardFaceHeight, kWhite);
    DrawBlank(card);
    if (face == 52 || face == 53) {
        DrawJoker(card, face == 53);
        return card;
    }
    if (face < 0 || face > 53) return card;
    const int suit = face / 13;
    const int rank = RankOfPosition(face % 13); // index into kRankLabels
    const uint32_t colour = SuitColour(suit);
    DrawCorners(card, kRankLabels[rank], suit, colour);
    if (rank == 12)
        DrawAce(card, suit, colour);
    else if (rank >= 9)
        DrawCourt(card, rank, suit, colour);
    else
        DrawPips(card, rank, suit, colour);
    return card;
}

RgbImage DrawCardMask(int width, int height)
{
    RgbImage mask(width, height, kWhite);
    // Hard edges: a mask pixel is either card or not.
    const ShapeTest card = RoundRectShape(0, 0, width, height, kRadius);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (card(x + 0.5, y + 0.5)) mask.Set(x, y, 0);
    return mask;
}
