/*
 * Paints rectangles, gradients, smooth-edged shapes and grain into an RgbImage. A shape is a test
 * that says whether a point lies inside it; FillShape samples that test within each pixel and
 * blends the colour by the share of hits. The drawing functions for round rectangles, ellipses,
 * suits and lines just choose a bounding box and a test and hand both to FillShape. Rectangles,
 * straight gradients and grain set whole pixels instead. Nothing is kept between calls, so later
 * drawing simply lands on top of earlier drawing.
 */
#include "tools/skinart/SkinPainter.h"

#include <algorithm>
#include <cmath>

#include "tools/skinart/RgbImage.h"

namespace {

// Samples per pixel side: 4 x 4 gives 16 samples, so edge opacity moves in steps of 1/16.
constexpr int kSamples = 4;
constexpr double kPi = 3.14159265358979323846;

bool InHeart(double u, double v)
{
    // u, v in -1..1, v downwards; the classic sextic heart curve.
    const double x = u * 1.18;
    // The curve has y upwards, hence the minus sign. On the middle axis the heart runs from its
    // notch at v = -0.67 to its tip at about 0.97.
    const double y = -v * 1.22 + 0.18;
    const double a = x * x + y * y - 1;
    return a * a * a - x * x * y * y * y <= 0;
}

bool InSpade(double u, double v)
{
    // An upside-down heart over a flared stem.
    if (InHeart(u / 1.0, -(v + 0.18) / 0.95)) return true;
    if (v > 0.25 && v <= 1.0) {
        // The stem widens downwards, from a half-width of 0.08 at v = 0.25 to about 0.41 where it
        // is cut off at 0.98.
        const double half = 0.08 + (v - 0.25) * 0.45;
        return std::fabs(u) <= half && v <= 0.98;
    }
    return false;
}

bool InClub(double u, double v)
{
    auto disc = [&](double cx, double cy, double r) { return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r; };
    if (disc(0, -0.45, 0.42) || disc(-0.47, 0.15, 0.42) || disc(0.47, 0.15, 0.42)) return true;
    // Fills the gap the three discs leave in the middle: the point (0, 0) lies in none of them.
    if (std::fabs(u) < 0.16 && v > -0.3 && v < 0.3) return true;
    if (v > 0.2 && v <= 1.0) {
        const double half = 0.07 + (v - 0.2) * 0.42;
        return std::fabs(u) <= half && v <= 0.98;
    }
    return false;
}

bool InDiamond(double u, double v)
{
    // The corners lie at u = ±0.78 and v = ±1, so the diamond is narrower than it is tall.
    return std::fabs(u) / 0.78 + std::fabs(v) <= 1.0;
}

} // namespace

void FillRect(RgbImage& image, int x, int y, int w, int h, uint32_t rgb)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) image.Set(i, j, rgb);
}

void VerticalGradient(RgbImage& image, int x, int y, int w, int h, uint32_t top, uint32_t bottom)
{
    for (int j = 0; j < h; ++j) {
        // Dividing by h - 1 makes the last row exactly bottom: three rows get t = 0, 0.5 and 1. A
        // single row takes top and avoids a division by zero.
        const uint32_t c = MixRgb(top, bottom, h > 1 ? static_cast<double>(j) / (h - 1) : 0);
        for (int i = 0; i < w; ++i) image.Set(x + i, y + j, c);
    }
}

void HorizontalGradient(RgbImage& image, int x, int y, int w, int h, uint32_t left, uint32_t right)
{
    for (int i = 0; i < w; ++i) {
        const uint32_t c = MixRgb(left, right, w > 1 ? static_cast<double>(i) / (w - 1) : 0);
        for (int j = 0; j < h; ++j) image.Set(x + i, y + j, c);
    }
}

// The box includes x1 and y1 and is first clipped to the picture. Pixels outside it are not
// tested, so a box that is too tight cuts the shape off.
void FillShape(RgbImage& image, int x0, int y0, int x1, int y1, const ShapeTest& inside,
               const std::function<uint32_t(double x, double y)>& colour)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, image.Width() - 1);
    y1 = std::min(y1, image.Height() - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) ++hits;
            // The colour is asked for once, at the pixel's centre; only the coverage comes from
            // the samples. With 8 hits of 16 the pixel becomes half old and half new colour.
            if (hits) image.Blend(x, y, colour(x + 0.5, y + 0.5), static_cast<double>(hits) / (kSamples * kSamples));
        }
}

void FillShape(RgbImage& image, int x0, int y0, int x1, int y1, const ShapeTest& inside, uint32_t rgb)
{
    FillShape(image, x0, y0, x1, y1, inside, [rgb](double, double) { return rgb; });
}

ShapeTest RoundRectShape(double x, double y, double w, double h, double radius)
{
    return [=](double px, double py) {
        if (px < x || py < y || px > x + w || py > y + h) return false;
        // Finds the nearest point of the rectangle shrunk by radius; the point is inside if it is
        // no further away than radius. For a 10 x 10 shape at (0, 0) with radius 3, (1, 1) is
        // measured from (3, 3): 8 <= 9, inside; (0.5, 0.5) gives 12.5, outside. The bounds given
        // to std::clamp must not cross, so radius may be at most half of w and of h.
        const double cx = std::clamp(px, x + radius, x + w - radius);
        const double cy = std::clamp(py, y + radius, y + h - radius);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
    };
}

// Scales the ellipse to a unit circle, so rx and ry must not be 0.
ShapeTest EllipseShape(double cx, double cy, double rx, double ry)
{
    return [=](double px, double py) {
        const double u = (px - cx) / rx, v = (py - cy) / ry;
        return u * u + v * v <= 1.0;
    };
}

ShapeTest StarShape(double cx, double cy, double outer, double inner, int points)
{
    return [=](double px, double py) {
        const double dx = px - cx, dy = py - cy;
        const double r = std::sqrt(dx * dx + dy * dy);
        if (r > outer) return false;
        double angle = std::atan2(dx, -dy); // 0 points up
        const double step = kPi / points;
        // Folds each direction into the half wedge between a tip (0) and the next notch (step), so
        // one edge serves for the whole star. Adding a full turn first keeps fmod from giving a
        // negative result. With 5 points step is 36 degrees: 50 degrees stays 50 after fmod and is
        // mirrored to 22.
        double a = std::fmod(angle + 2 * kPi, 2 * step);
        if (a > step) a = 2 * step - a;
        // Radius of the star's edge at this angle: a straight line from the tip to the notch.
        const double tipX = 0, tipY = outer;
        const double notchX = inner * std::sin(step), notchY = inner * std::cos(step);
        const double px2 = r * std::sin(a), py2 = r * std::cos(a);
        // The sign tells the side of the line from tip to notch; the star's centre gives a
        // negative value, so negative means inside.
        const double cross = (notchX - tipX) * (py2 - tipY) - (notchY - tipY) * (px2 - tipX);
        return cross <= 0;
    };
}

// Maps the point so that size / 2 pixels from the centre becomes 1, the scale the suit tests work
// in. The values are captured by copy, so the test can outlive this call. An unknown suit draws
// nothing.
ShapeTest SuitShape(int suit, double cx, double cy, double size, bool flipped)
{
    return [=](double px, double py) {
        const double u = (px - cx) / (size / 2);
        double v = (py - cy) / (size / 2);
        if (flipped) v = -v;
        switch (suit) {
        case 0: return InDiamond(u, v);
        case 1: return InClub(u, v);
        case 2: return InHeart(u, v);
        case 3: return InSpade(u, v);
        default: return false;
        }
    };
}

void FillRoundRect(RgbImage& image, int x, int y, int w, int h, int radius, uint32_t rgb)
{
    FillShape(image, x, y, x + w, y + h, RoundRectShape(x, y, w, h, radius), rgb);
}

void FillRoundRectGradient(RgbImage& image, int x, int y, int w, int h, int radius, uint32_t top, uint32_t bottom)
{
    FillShape(image, x, y, x + w, y + h, RoundRectShape(x, y, w, h, radius),
              [=](double, double py) { return MixRgb(top, bottom, (py - y) / std::max(1, h)); });
}

void FrameRoundRect(RgbImage& image, int x, int y, int w, int h, int radius, int thickness, uint32_t rgb)
{
    const ShapeTest outer = RoundRectShape(x, y, w, h, radius);
    // The inner radius shrinks by the thickness so that the rim stays equally wide round the
    // corners: radius 6 with thickness 3 leaves 3.
    const ShapeTest inner = RoundRectShape(x + thickness, y + thickness, w - 2 * thickness, h - 2 * thickness,
                                           std::max(0, radius - thickness));
    FillShape(image, x, y, x + w, y + h, [&](double px, double py) { return outer(px, py) && !inner(px, py); }, rgb);
}

void FillEllipse(RgbImage& image, double cx, double cy, double rx, double ry, uint32_t rgb)
{
    // The casts drop fractions, so the box gets one more pixel on each side to keep the smoothed
    // edge.
    FillShape(image, static_cast<int>(cx - rx) - 1, static_cast<int>(cy - ry) - 1, static_cast<int>(cx + rx) + 1,
              static_cast<int>(cy + ry) + 1, EllipseShape(cx, cy, rx, ry), rgb);
}

void DrawSuit(RgbImage& image, int suit, double cx, double cy, double size, uint32_t rgb, bool flipped)
{
    // Two spare pixels make up for the fractions lost from size and centre.
    const int half = static_cast<int>(size / 2) + 2;
    FillShape(image, static_cast<int>(cx) - half, static_cast<int>(cy) - half, static_cast<int>(cx) + half,
              static_cast<int>(cy) + half, SuitShape(suit, cx, cy, size, flipped), rgb);
}

void DrawLine(RgbImage& image, double x0, double y0, double x1, double y1, double width, uint32_t rgb)
{
    const double dx = x1 - x0, dy = y1 - y0;
    // The lower limit keeps a line of no length from dividing by zero; it becomes a dot of the
    // line's width.
    const double length2 = std::max(1e-9, dx * dx + dy * dy);
    const double r = width / 2;
    FillShape(
        image, static_cast<int>(std::min(x0, x1) - r) - 1, static_cast<int>(std::min(y0, y1) - r) - 1,
        static_cast<int>(std::max(x0, x1) + r) + 1, static_cast<int>(std::max(y0, y1) + r) + 1,
        [=](double px, double py) {
            // The position along the line of the point nearest to the pixel, held to its ends,
            // which makes them round. From (0, 0) to (10, 0), the point (4, 1) gives t = 0.4 and
            // distance 1, just inside a line of width 2.
            const double t = std::clamp(((px - x0) * dx + (py - y0) * dy) / length2, 0.0, 1.0);
            const double qx = x0 + t * dx - px, qy = y0 + t * dy - py;
            return qx * qx + qy * qy <= r * r;
        },
        rgb);
}

// Shifts the pixels already there, so the base must be painted first. The same seed and area give
// the same grain on each run.
void AddGrain(RgbImage& image, int x, int y, int w, int h, int amount, uint32_t seed)
{
    uint32_t state = seed ? seed : 1;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            state = state * 1664525u + 1013904223u;
            // Uses the top byte because the low bits of such a generator repeat quickly. An amount
            // of 4 takes the remainder by 9, giving shifts from -4 to 4.
            const int delta = static_cast<int>((state >> 24) % static_cast<uint32_t>(2 * amount + 1)) - amount;
            const uint32_t c = image.At(i, j);
            // One delta for all three channels changes brightness rather than hue; without the
            // clamp, Rgb would wrap 258 round to 2.
            auto part = [&](int shift) { return std::clamp(static_cast<int>((c >> shift) & 0xFF) + delta, 0, 255); };
            image.Set(i, j, Rgb(part(16), part(8), part(0)));
        }
}
