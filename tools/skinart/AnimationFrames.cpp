/*
 * Draws the frames of two animations, a tractor pulling cards over a banner and a fan of cards
 * flung from a burst. Each frame depends on its number alone, so frames can be drawn in any order.
 * The two Draw functions turn the number into progress and opacity through ClockOf, then layer
 * shapes from back to front, so the order of their calls decides what covers what. Shapes go
 * through Fill, which samples a ShapeTest and blends the result; only the sweeping glow blends its
 * pixels directly. A number outside the range gives a default-made image.
 */
#include "tools/skinart/AnimationFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "tools/skinart/RgbImage.h"
#include "tools/skinart/RgbaImage.h"
#include "tools/skinart/SkinPainter.h"

namespace {

// Samples per direction, so an edge pixel's cover comes in steps of 1/16.
constexpr int kSamples = 4;
constexpr double kPi = 3.14159265358979323846;
using ColourAt = std::function<uint32_t(double x, double y)>;

// Every pixel of the box, by the share of its 4 x 4 samples inside the shape.
void Fill(RgbaImage& image, double x0, double y0, double x1, double y1, const ShapeTest& inside,
          const ColourAt& colour, double alpha)
{
    // Written this way round so that NaN is refused too.
    if (!(alpha > 0)) return;
    // The box is clipped to the image, so shapes may lie partly or wholly outside; the tractor
    // starts at x = -40.
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int right = std::min(image.Width(), static_cast<int>(std::ceil(x1)) + 1);
    const int bottom = std::min(image.Height(), static_cast<int>(std::ceil(y1)) + 1);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) ++hits;
            // The colour is asked once, at the pixel's centre, and cover scales the opacity: 8
            // hits of 16 at alpha 0.6 blend at 0.3.
            if (hits) image.BlendOver(x, y, colour(x + 0.5, y + 0.5), alpha * hits / (kSamples * kSamples));
        }
}

void Fill(RgbaImage& image, double x0, double y0, double x1, double y1, const ShapeTest& inside, uint32_t rgb,
          double alpha)
{
    Fill(image, x0, y0, x1, y1, inside, [=](double, double) { return rgb; }, alpha);
}

void Disc(RgbaImage& image, double cx, double cy, double r, uint32_t rgb, double alpha)
{
    Fill(image, cx - r, cy - r, cx + r, cy + r, EllipseShape(cx, cy, r, r), rgb, alpha);
}

void Box(RgbaImage& image, double x0, double y0, double x1, double y1, uint32_t rgb, double alpha)
{
    // The right and bottom edges are left out, so boxes that share an edge never both claim a
    // sample.
    Fill(image, x0, y0, x1, y1, [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, rgb, alpha);
}

ShapeTest Segment(double x0, double y0, double x1, double y1, double width)
{
    // Finds the nearest point of the line and compares squared distances with half the width.
    // Clamping t rounds the ends: for (0,0) to (10,0) at width 4, the point (12,0) gives t = 1 and
    // distance 2, just inside. A line of no length becomes a disc.
    return [=](double x, double y) {
        const double dx = x1 - x0, dy = y1 - y0;
        const double len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0.0;
        const double ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
        return ex * ex + ey * ey <= width * width / 4;
    };
}

double Smooth(double t)
{
    // Clamped so that callers can start late or finish early by passing values below 0 or above 1.
    // The curve is flat at both ends; 0.25 gives about 0.16.
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Overshoots a little before settling at 1: the banner pops into place.
double Pop(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const double c = 1.7;
    // Gives 0 at t = 0, about 1.09 at 0.5, a peak near 1.10 at 0.58, and 1 at the end. Sizes built
    // on it briefly exceed their final value.
    return 1 + (c + 1) * std::pow(t - 1, 3) + c * std::pow(t - 1, 2);
}

uint32_t SuitInk(int suit)
{
    return suit == 0 || suit == 2 ? Rgb(210, 24, 30) : Rgb(24, 24, 30);
}

// A small card face up, turned by angle (radians) around its centre: paper, an edge and one big pip.
void TurnedCard(RgbaImage& image, double cx, double cy, double w, double h, double angle, int suit, double alpha)
{
    const double c = std::cos(angle), s = std::sin(angle);
    // Turns a point of the image back into the card's own axes, so the card and its pip can be
    // described upright around (0, 0).
    auto local = [=](double x, double y, double& u, double& v) {
        u = (x - cx) * c + (y - cy) * s;
        v = -(x - cx) * s + (y - cy) * c;
    };
    const ShapeTest card = RoundRectShape(-w / 2, -h / 2, w, h, 3);
    const ShapeTest pip = SuitShape(suit, 0, 0, w * 0.55, false);
    // Half the diagonal covers the card at any angle, with a pixel to spare: 34 x 46 gives about
    // 29.6.
    const double reach = std::sqrt(w * w + h * h) / 2 + 1;
    Fill(image, cx - reach, cy - reach, cx + reach, cy + reach,
         [=](double x, double y) {
             double u, v;
             local(x, y, u, v);
             return card(u, v);
         },
         [=](double x, double y) {
             double u, v;
             local(x, y, u, v);
             // The edge is tested before the pip. A border pixel's centre may lie just outside the
             // card, and it takes the edge colour too.
             if (std::fabs(u) > w / 2 - 1.2 || std::fabs(v) > h / 2 - 1.2) return Rgb(110, 110, 120);
             return pip(u, v) ? SuitInk(suit) : Rgb(252, 250, 244);
         },
         alpha);
}

void Wheel(RgbaImage& image, double cx, double cy, double r, double turn, double alpha)
{
    Disc(image, cx, cy, r, Rgb(30, 30, 34), alpha);
    Disc(image, cx, cy, r * 0.62, Rgb(236, 186, 44), alpha);
    // Three full diameters, 60 degrees apart, make six spokes.
    for (int k = 0; k < 3; ++k) {
        const double a = turn + k * kPi / 3;
        const double dx = std::cos(a) * r * 0.6, dy = std::sin(a) * r * 0.6;
        Fill(image, cx - r, cy - r, cx + r, cy + r, Segment(cx - dx, cy - dy, cx + dx, cy + dy, 1.6),
             Rgb(120, 70, 10), alpha);
    }
    Disc(image, cx, cy, r * 0.2, Rgb(60, 40, 10), alpha);
}

// The tractor itself, ground line at y, front to the right at x.
void Tractor(RgbaImage& image, double x, double ground, int frame, double alpha)
{
    const uint32_t red = Rgb(206, 38, 30), dark = Rgb(140, 20, 16);
    // Smoke first, behind the pipe.
    for (int k = 0; k < 3; ++k) {
        // The puffs are one phase apart. Each needs 12 frames to go from 0 to 3, drifting back,
        // rising, growing and thinning, and then starts again at the pipe.
        const double phase = std::fmod(frame * 0.25 + k, 3.0);
        Disc(image, x + 14 - phase * 9, ground - 40 - phase * 7, 3 + phase * 2.2, Rgb(200, 200, 206),
             alpha * (0.55 - phase * 0.16));
    }
    Box(image, x + 13, ground - 40, x + 17, ground - 24, Rgb(70, 70, 76), alpha);
    // Each dark box is drawn before the smaller red one over it, which leaves the dark part as an
    // outline.
    Box(image, x - 24, ground - 46, x, ground - 20, dark, alpha);
    Box(image, x - 22, ground - 44, x - 2, ground - 22, red, alpha);
    Box(image, x - 18, ground - 41, x - 5, ground - 31, Rgb(170, 220, 250), alpha);
    Box(image, x - 26, ground - 48, x + 2, ground - 45, dark, alpha);
    Box(image, x - 2, ground - 26, x + 30, ground - 11, dark, alpha);
    Box(image, x - 1, ground - 25, x + 29, ground - 12, red, alpha);
    Box(image, x + 24, ground - 23, x + 29, ground - 16, Rgb(255, 236, 140), alpha);
    // The turns suit the radii: 13 * 0.45 and 7 * 0.8 both roll a little under 6 pixels per frame.
    Wheel(image, x - 10, ground - 13, 13, frame * 0.45, alpha);
    Wheel(image, x + 21, ground - 7, 7, frame * 0.8, alpha);
}

// A file name of the frame's number in four digits after the prefix.
std::string FrameFile(const char* prefix, int frame)
{
    char number[16];
    // Padding keeps the names in frame order: 7 becomes "0007".
    std::snprintf(number, sizeof number, "%04d", frame);
    return std::string(prefix) + number + ".png";
}

// How far a run of frames has gone (0 at its first, 1 at its last) and how opaque
// the frame is: rising over fadeIn frames, falling after fadeOutAfter over fadeOut.
struct FrameClock {
    double t;
    double fade;
};

FrameClock ClockOf(int frame, int frames, double fadeIn, int fadeOutAfter, double fadeOut)
{
    // Frames count from 1, and frames must be above 1 or the division has no meaning. With fadeIn
    // 6, frame 3 is at half opacity. After the fade-in, the last frame is still visible at 1 /
    // fadeOut, not 0.
    return {(frame - 1) / static_cast<double>(frames - 1),
            std::min(1.0, frame / fadeIn) * (frame > fadeOutAfter ? (frames + 1 - frame) / fadeOut : 1.0)};
}

} // namespace

std::string TractorFrameFile(int frame)
{
    return FrameFile("tlj/tlj", frame);
}

std::string ThrowFrameFile(int frame)
{
    return FrameFile("sp/shuai", frame);
}

RgbaImage DrawTractorFrame(int frame)
{
    if (frame < 1 || frame > kTractorFrameFiles) return RgbaImage();
    RgbaImage image(kAnimationFrameWidth, kAnimationFrameHeight);
    const FrameClock clock = ClockOf(frame, kTractorFrameFiles, 6.0, 40, 12.0);
    const double t = clock.t;
    const double fade = clock.fade;
    // From frame 9 on this is exactly 1, so the banner then stays at 300 x 50.
    const double grow = 0.55 + 0.45 * Pop(frame / 9.0);

    // The banner, growing from its centre, with a dark red rim.
    const double cx = kAnimationFrameWidth / 2.0, cy = 98;
    const double w = 300 * grow, h = 50 * grow;
    Fill(image, cx - w / 2 - 3, cy - h / 2 - 3, cx + w / 2 + 3, cy + h / 2 + 3,
         RoundRectShape(cx - w / 2 - 3, cy - h / 2 - 3, w + 6, h + 6, h / 2 + 3), Rgb(120, 22, 12), fade);
    const ShapeTest band = RoundRectShape(cx - w / 2, cy - h / 2, w, h, h / 2);
    Fill(image, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, band,
         [=](double, double y) { return MixRgb(Rgb(255, 230, 130), Rgb(200, 128, 18), (y - (cy - h / 2)) / h); }, fade);
    // Four pairs of pips: no letters, since the right-hand seat sees the frames mirrored.
    for (int pair = 0; pair < 4; ++pair)
        for (int k = 0; k < 2; ++k) {
            const int suit = 3 - pair;
            // Pairs stand 66 apart and their pips 24 apart. At full size the first pair lies at cx
            // - 111 and cx - 87.
            const double px = cx + (pair - 1.5) * 66 * grow + (k - 0.5) * 24 * grow;
            const double size = 24 * grow;
            // A pale copy slightly lower and to the right goes first, so that it shows as a light
            // edge beside the ink.
            Fill(image, px - size, cy - size, px + size, cy + size, SuitShape(suit, px + grow, cy + 1.5 * grow, size, false),
                 Rgb(255, 246, 210), fade * 0.8);
            Fill(image, px - size, cy - size, px + size, cy + size, SuitShape(suit, px, cy, size, false), SuitInk(suit), fade);
        }
    // The glow sweeping across the banner, slanted.
    const double glow = -60 + 480 * t;
    // Fill takes one opacity for a whole shape, but the glow's changes from pixel to pixel, so it
    // is blended here and kept to the band by testing pixel centres.
    for (int y = static_cast<int>(cy - h / 2); y <= static_cast<int>(cy + h / 2); ++y)
        for (int x = 0; x < kAnimationFrameWidth; ++x) {
            if (!band(x + 0.5, y + 0.5)) continue;
            // The bright line moves half a pixel left for each row down, which makes the slant. At
            // 11 pixels from it the strength falls from 0.7 to about 0.42.
            const double d = (x - glow) + (y - cy) * 0.5;
            image.BlendOver(x, y, Rgb(255, 255, 255), fade * 0.7 * std::exp(-d * d / (2 * 11.0 * 11.0)));
        }

    // The tractor drives along the banner's top pulling two pairs in a row.
    const double ground = cy - h / 2 - 1;
    const double x = -40 + 440 * t;
    const int suits[4] = {2, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        const double cardX = x - 42 - i * 21;
        // Adding i shifts each card's swing, so the cards do not bob in step.
        const double bob = std::sin(frame * 0.9 + i) * 1.5;
        TurnedCard(image, cardX, ground - 14 + bob, 17, 24, std::sin(frame * 0.5 + i) * 0.12, suits[i], fade);
    }
    // Drawn after the cards and before the tractor, so the line crosses the cards and its front
    // end goes under the tractor.
    Fill(image, x - 140, ground - 20, x - 20, ground - 8, Segment(x - 112, ground - 14, x - 24, ground - 14, 2),
         Rgb(90, 60, 20), fade);
    Tractor(image, x, ground, frame, fade);
    return image;
}

RgbaImage DrawThrowFrame(int frame)
{
    if (frame < 1 || frame > kThrowFrameFiles) return RgbaImage();
    RgbaImage image(kAnimationFrameWidth, kAnimationFrameHeight);
    const FrameClock clock = ClockOf(frame, kThrowFrameFiles, 4.0, 25, 10.0);
    const double t = clock.t;
    const double fade = clock.fade;
    const double cx = kAnimationFrameWidth / 2.0;

    // A burst behind everything, opening and fading.
    const double outer = 24 + 100 * Smooth(t * 1.4);
    Fill(image, cx - outer, 64 - outer, cx + outer, 64 + outer, StarShape(cx, 64, outer, outer * 0.52, 12),
         [=](double x, double y) {
             const double d = std::hypot(x - cx, y - 64) / outer;
             return MixRgb(Rgb(255, 246, 170), Rgb(250, 120, 20), d);
         },
         fade * 0.95 * (1 - 0.5 * t));

    // Five cards fanned open, then flung outwards.
    const int suits[5] = {3, 2, 1, 0, 2};
    const double spread = Pop(frame / 12.0);
    // Stays 0 through frame 18 and reaches 1 at frame 34, so the fan opens before the cards fly.
    const double fling = Smooth((frame - 18) / 16.0);
    for (int i = 0; i < 5; ++i) {
        // Angles are measured from straight up, and the middle card stays at 0. The first card
        // opens to -0.76 and is flung on to -1.14.
        const double a = (i - 2) * 0.38 * spread * (1 + 0.5 * fling);
        const double reach = 36 + 50 * fling;
        // The cards sit on a circle around (cx, 104) whose radius grows from 36 to 86. Turning
        // each by the same angle makes it point away from that centre.
        const double px = cx + std::sin(a) * reach, py = 104 - std::cos(a) * reach;
        TurnedCard(image, px, py, 34, 46, a, suits[i], fade * (1 - 0.7 * fling));
    }

    // Streaks flying out from under the fan, growing then thinning away.
    for (int i = 0; i < 6; ++i) {
        const double a = (i - 2.5) * 0.42;
        // Both ends move outwards from the same centre as the cards; the length grows from 14 to
        // 54, a little more while Pop overshoots.
        const double from = 40 + 30 * Smooth(t * 1.5), to = from + 14 + 40 * Pop(frame / 10.0);
        const double x0 = cx + std::sin(a) * from, y0 = 104 - std::cos(a) * from;
        const double x1 = cx + std::sin(a) * to, y1 = 104 - std::cos(a) * to;
        // A streak can lean either way, so the box sorts its ends; the margin of 4 covers half of
        // the greatest width.
        Fill(image, std::min(x0, x1) - 4, std::min(y0, y1) - 4, std::max(x0, x1) + 4, std::max(y0, y1) + 4,
             Segment(x0, y0, x1, y1, 4 - 2 * t), Rgb(255, 250, 220), fade * (1 - 0.5 * t));
    }
    // A gold ribbon below, with a pip of each suit.
    const double grow = 0.5 + 0.5 * Pop(frame / 10.0);
    const double w = 200 * grow, h = 28 * grow;
    // Two pixels larger all round than the gold shape drawn next, which leaves a dark rim.
    Fill(image, cx - w / 2 - 2, 118 - h / 2 - 2, cx + w / 2 + 2, 118 + h / 2 + 2,
         RoundRectShape(cx - w / 2 - 2, 118 - h / 2 - 2, w + 4, h + 4, h / 2 + 2), Rgb(120, 22, 12), fade);
    Fill(image, cx - w / 2, 118 - h / 2, cx + w / 2, 118 + h / 2, RoundRectShape(cx - w / 2, 118 - h / 2, w, h, h / 2),
         [=](double, double y) { return MixRgb(Rgb(255, 230, 130), Rgb(200, 128, 18), (y - (118 - h / 2)) / h); }, fade);
    for (int suit = 0; suit < 4; ++suit) {
        // At full size the pips stand 40 apart, from cx - 60 to cx + 60.
        const double px = cx + (suit - 1.5) * 40 * grow, size = 18 * grow;
        Fill(image, px - size, 118 - size, px + size, 118 + size, SuitShape(suit, px, 118, size, false), SuitInk(suit), fade);
    }
    return image;
}
