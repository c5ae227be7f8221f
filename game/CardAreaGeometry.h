#pragma once
// Where the card area's blocks lie in a table view of W x H pixels, and the
// card sizes it draws. Rectangles are left, top, right, bottom (exclusive).

#include "controls/ControlGeometry.h"

class CardAreaGeometry {
public:
    static constexpr int kMargin = 24;            // the seat plate's thickness
    static constexpr int kFaceWidth = 71;         // library faces and the large back
    static constexpr int kFaceHeight = 96;
    static constexpr int kOwnFaceWidth = 82;      // the skin's own-hand faces
    static constexpr int kOwnFaceHeight = 110;
    static constexpr int kSideBackWidth = 68;     // backs of the left and right hands
    static constexpr int kSideBackHeight = 50;
    static constexpr int kSmallBackWidth = 50;    // backs of the top hand, the compact bottom, the stack
    static constexpr int kSmallBackHeight = 68;
    static constexpr int kMarkerSize = 10;

    CardAreaGeometry(int width, int height) : m_width(width), m_height(height) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int CentreX() const { return m_width / 2; }
    int CentreY() const { return m_height / 2; }

    // Empty for a position outside 0..3.
    IntRect HandRect(int position) const;
    IntRect PlayedAreaRect(int position) const;
    IntRect BottomRect() const;
    IntRect DealStackRect() const;
    // Where bottom slot offsets start: the bottom rectangle's left and top + 16,
    // so that a raised bottom card stays inside.
    int BottomOriginX() const { return BottomRect().left; }
    int BottomOriginY() const { return BottomRect().top + 16; }

    static bool IsEmpty(const IntRect& r) { return r.right <= r.left || r.bottom <= r.top; }
    // An empty rectangle adds nothing.
    static IntRect Union(const IntRect& a, const IntRect& b);
    static bool Intersects(const IntRect& a, const IntRect& b);
    static IntRect Intersection(const IntRect& a, const IntRect& b);
    static bool Contains(const IntRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
    static IntRect Sized(int x, int y, int w, int h) { return IntRect{x, y, x + w, y + h}; }

private:
    int m_width;
    int m_height;
};
