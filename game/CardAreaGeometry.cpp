/*
 * Works out the card blocks' rectangles from the view size alone: fixed pixel offsets from the
 * margin or the centre, so a small view makes blocks overlap instead of shrinking them. The static
 * helpers combine rectangles for bounds and repaint tests and treat an empty one as nothing.
 */
#include "game/CardAreaGeometry.h"

#include <algorithm>

// The 114 pixels along the hands at positions 0 to 2 fit 33 backs laid 2 pixels apart: 32 x 2 +
// 50.
IntRect CardAreaGeometry::HandRect(int position) const
{
    const int cx = CentreX(), cy = CentreY(), m = kMargin, w = m_width, h = m_height;
    switch (position) {
    case 0: return IntRect{m, cy - 77, m + 68, cy + 37};
    case 1: return IntRect{cx - 57, m, cx + 57, m + 68};
    case 2: return IntRect{w - m - 68, cy - 77, w - m, cy + 37};
    case 3: return IntRect{cx - 313, h - m - 126, cx + 313, h - m};
    default: return IntRect{};
    }
}

IntRect CardAreaGeometry::PlayedAreaRect(int position) const
{
    const int cx = CentreX(), cy = CentreY(), m = kMargin, w = m_width, h = m_height;
    switch (position) {
    case 0: return IntRect{m + 78, cy - 68, m + 597, cy + 28};
    case 1: return IntRect{cx - 259, m + 78, cx + 260, m + 174};
    case 2: return IntRect{w - m - 597, cy - 68, w - m - 78, cy + 28};
    case 3: return IntRect{cx - 259, h - m - 234, cx + 260, h - m - 138};
    default: return IntRect{};
    }
}

IntRect CardAreaGeometry::BottomRect() const
{
    return IntRect{CentreX() - 84, CentreY() - 84, CentreX() + 85, CentreY() + 28};
}

IntRect CardAreaGeometry::DealStackRect() const
{
    return IntRect{CentreX() - 54, CentreY() - 80, CentreX() + 54, CentreY() + 41};
}

IntRect CardAreaGeometry::Union(const IntRect& a, const IntRect& b)
{
    // Without these two tests a zero rectangle would stretch the union to the view's top-left
    // corner.
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return IntRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom)};
}

bool CardAreaGeometry::Intersects(const IntRect& a, const IntRect& b)
{
    return !IsEmpty(Intersection(a, b));
}

IntRect CardAreaGeometry::Intersection(const IntRect& a, const IntRect& b)
{
    IntRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
    // Rectangles that merely touch share no pixel, since right and bottom are exclusive; they give
    // the zero rectangle too.
    if (IsEmpty(r)) return IntRect{};
    return r;
}
