/*
 * Holds the decisions and the arithmetic of a message box that answers itself after a countdown. A
 * MessageBox type is mapped to an icon and a Cancel state, and that state also settles the answer
 * given when the time runs out. The layout functions change a TimedBoxLayout in place, so growing
 * the box must come before OK is centred on the final client width.
 */
#include "framework/TimedMsgBoxModel.h"

namespace {

// MessageBox type values.
constexpr int kMbOk = 0x00;
constexpr int kMbOkCancelInformation = 0x41;
constexpr int kMbIconHand = 0x10;
constexpr int kMbOkCancelQuestion = 0x21;
constexpr int kMbIconExclamation = 0x30;

} // namespace

TimedBoxLook TimedBoxLookOf(int type)
{
    // The whole value is matched, not its bits: 0x10 gives the hand without Cancel, but 0x11 falls
    // to the default, with no icon and Cancel enabled.
    switch (type) {
    case kMbOk:
        return {TimedBoxIcon::Asterisk, false};
    case kMbOkCancelInformation:
        return {TimedBoxIcon::Asterisk, true};
    case kMbIconHand:
        return {TimedBoxIcon::Hand, false};
    case kMbOkCancelQuestion:
        return {TimedBoxIcon::Question, true};
    case kMbIconExclamation:
        return {TimedBoxIcon::Exclamation, false};
    default:
        return {TimedBoxIcon::None, true};
    }
}

int TimedBoxAnswerOnTimeout(bool cancelEnabled, bool cancelShown)
{
    return cancelEnabled && cancelShown ? kTimedBoxCancel : kTimedBoxOk;
}

void TimedBoxCountdown::SetSeconds(int seconds)
{
    if (seconds > 0) m_seconds = seconds;
}

bool TimedBoxCountdown::Tick()
{
    // A count already at 0 stops here, so the answer comes only once: from 1, this tick returns
    // true and the next one false.
    if (m_seconds <= 0) return false;
    --m_seconds;
    return m_seconds == 0;
}

int TimedBoxMissingHeight(int neededHeight, int controlHeight)
{
    return neededHeight > controlHeight ? neededHeight - controlHeight : 0;
}

void TimedBoxGrowHeight(TimedBoxLayout& layout, int h)
{
    if (h <= 0) return;
    layout.window.bottom += h;
    layout.ok.Offset(0, h);
    layout.cancel.Offset(0, h);
    layout.countdown.Offset(0, h);
    layout.message.bottom += h;
}

void TimedBoxGrowWidth(TimedBoxLayout& layout, int w)
{
    if (w <= 0) return;
    layout.window.right += w;
    // Kept in step with the window's right edge, because TimedBoxCentreOk centres on this width.
    layout.clientWidth += w;
    layout.message.right += w;
    layout.countdown.Offset(w, 0);
    layout.ok.Offset(w, 0);
    layout.cancel.Offset(w, 0);
}

void TimedBoxCentreOk(TimedBoxLayout& layout)
{
    const int width = layout.ok.Width();
    // A client width of 300 and a button of 80 give left 110; the button is then shifted by the
    // difference, which keeps its width.
    const int left = (layout.clientWidth - width) / 2;
    layout.ok.Offset(left - layout.ok.left, 0);
}
