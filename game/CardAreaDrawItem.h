#pragma once
// One picture of the card area as the painter draws it: which image, which
// face, where. The model lists them in drawing order; later items cover
// earlier ones.

#include "controls/ControlGeometry.h"

enum class CardImage {
    Face,           // library face 71 x 96 by face index, face mask
    OwnFace,        // the skin's own-hand face 82 x 110 by face index, "mask_large1"
    LargeBack,      // 71 x 96, face mask
    LeftBack,       // 68 x 50, sideways mask
    TopBack,        // 50 x 68, small mask
    RightBack,      // 68 x 50, sideways mask
    SmallBack,      // 50 x 68, small mask
    ExchangeMark,   // "CanExchange" 71 x 96, white transparent
    BuryMarker,     // the 10 x 10 marker, black transparent
};

struct CardDrawItem {
    CardImage image = CardImage::Face;
    int face = -1;          // Face and OwnFace only: 0..53
    IntRect rect;           // on the table view
    bool raised = false;
    bool masked = true;     // through its mask; the overlays by a key colour instead
    bool operator==(const CardDrawItem&) const = default;
};

// One glyph of a number drawn from a digit strip (13 pixels per glyph).
enum class DigitStrip { Level2, Level, Number };   // "data2", "data", "data3"
struct DigitGlyph {
    DigitStrip strip = DigitStrip::Number;
    int glyph = 0;          // the column at x = 13 x glyph of the strip
    int x = 0;              // where it goes
    int y = 0;
    bool magentaKey = true; // else white is transparent
    bool operator==(const DigitGlyph&) const = default;
};
