#pragma once
#include <string>

class RgbImage;

// The own-hand card faces of the skin, by face index: suit = index / 13
// (0 diamonds, 1 clubs, 2 hearts, 3 spades) and within a suit the order
// 3, 4, ... 10, J, Q, K, A, 2 of the face index (code / 26) x 13 + (code + 12) mod 13;
// 52 the small joker, 53 the big joker.
constexpr int kCardFaceWidth = 82;
constexpr int kCardFaceHeight = 110;
constexpr int kCardFaces = 54;

// The rank text of a face index ("3" for 0, "2" for 12, "JOKER" for 52 and 53).
std::string FaceRankText(int face);
RgbImage DrawCardFace(int face);
// A card's mask of that size: black where the card is, white (transparent) at the rounded corners.
RgbImage DrawCardMask(int width, int height);
