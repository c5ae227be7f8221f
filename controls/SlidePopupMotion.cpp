/*
 * Moves only the top edge of a rectangle whose bottom stays on the line, up after Start and down
 * after StartFalling. Each Tick makes one step and reports what the window must do and which hooks
 * are due.
 */
#include "controls/SlidePopupMotion.h"

int SlidePopupLeftEdge(int workAreaRight, int openPopups)
{
    if (openPopups < 0) openPopups = 0;
    return workAreaRight - 10 * openPopups - 250;
}

void SlidePopupMotion::Start(int left, int bottomLine, int width, int height)
{
    m_rect = IntRect{left, bottomLine, left + width, bottomLine};
    m_height = height;
    m_rising = true;
}

SlideStep SlidePopupMotion::Tick(SlideHookLatch& latch)
{
    SlideStep step;
    if (m_rising) {
        m_rect.top -= kSlideStepPixels;
        // With height 100 the twentieth step returns Risen, so the last Move showed 95 pixels.
        if (m_rect.top <= m_rect.bottom - m_height) {
            step.action = SlideAction::Risen;
            step.hooks |= kSlideHookRisen;
            return step;
        }
        if (!latch.risenPastHalf && m_rect.Height() >= m_height / 2) {
            latch.risenPastHalf = true;
            step.hooks |= kSlideHookRisePastHalf;
        }
        return step;
    }
    m_rect.top += kSlideStepPixels;
    if (m_rect.top >= m_rect.bottom) {
        step.action = SlideAction::Sunk;
        return step;
    }
    const int visible = m_rect.Height();
    // For height 100 the mark is 66, first met with 65 pixels visible.
    if (!latch.fallenPastTwoThirds && visible <= m_height * 2 / 3) {
        latch.fallenPastTwoThirds = true;
        step.hooks |= kSlideHookFallPastTwoThirds;
    }
    if (!latch.fallenPastHalf && visible <= m_height / 2) {
        latch.fallenPastHalf = true;
        step.hooks |= kSlideHookFallPastHalf;
    }
    return step;
}
