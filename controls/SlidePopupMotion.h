#pragma once
// The slide of a popup that rises from a bottom line: 5 pixels per step up to
// its height, then, after its stay, 5 pixels per step down until it is gone.

#include "controls/ControlGeometry.h"

constexpr int kSlideStepPixels = 5;
constexpr int kSlideStepMs = 20;

// The left edge of a new popup: 250 pixels left of the work area's right edge,
// 10 more for every popup still open, so that simultaneous popups fan out.
int SlidePopupLeftEdge(int workAreaRight, int openPopups);

// The hooks of one step, as bits.
enum SlideHook : unsigned {
    kSlideHookFallPastTwoThirds = 1,
    kSlideHookRisePastHalf = 2,
    kSlideHookRisen = 4,
    kSlideHookFallPastHalf = 8,
};

// The half-way and two-thirds hooks run only the first time in the process that
// any popup passes that mark; the latch remembers which ones have run.
struct SlideHookLatch {
    bool risenPastHalf = false;
    bool fallenPastTwoThirds = false;
    bool fallenPastHalf = false;
};

enum class SlideAction {
    Move,  // show the new rectangle
    Risen, // fully up: stop stepping and stay; the window keeps the previous step's position
    Sunk,  // fully down: destroy the window
};

struct SlideStep {
    SlideAction action = SlideAction::Move;
    unsigned hooks = 0;
};

class SlidePopupMotion {
public:
    // Zero height at the bottom line, rising.
    void Start(int left, int bottomLine, int width, int height);
    SlideStep Tick(SlideHookLatch& latch);
    // Turns round at the current top; the first step down shows the last position shown.
    void StartFalling() { m_rising = false; }

    const IntRect& Rect() const { return m_rect; }
    bool Rising() const { return m_rising; }

private:
    IntRect m_rect;
    int m_height = 0;
    bool m_rising = true;
};
