#pragma once
// The countdown box's rules without the window system: the icon and the
// Cancel button of each MessageBox type, the countdown with its answer, and
// the growing and centring of the box's controls.

#include "controls/ControlGeometry.h"

// The answers, as the platform numbers them (IDOK, IDCANCEL).
constexpr int kTimedBoxOk = 1;
constexpr int kTimedBoxCancel = 2;
constexpr int kTimedBoxDefaultSeconds = 10;

enum class TimedBoxIcon { None, Asterisk, Hand, Question, Exclamation };

struct TimedBoxLook {
    TimedBoxIcon icon = TimedBoxIcon::None;
    bool cancelEnabled = true;
};

// The type table: the few MessageBox types the callers pass have their icon;
// those without a question disable Cancel. Any other type: no icon, Cancel.
TimedBoxLook TimedBoxLookOf(int type);

// What a box answers when its countdown runs out: Cancel when it shows an
// enabled Cancel, else OK.
int TimedBoxAnswerOnTimeout(bool cancelEnabled, bool cancelShown);

// The seconds left. Each tick takes one away; the tick that reaches 0 is the
// one on which the box answers, and later ticks change nothing.
class TimedBoxCountdown {
public:
    // Only a positive number of seconds replaces the current one: a box
    // always answers itself in the end.
    void SetSeconds(int seconds);
    int Seconds() const { return m_seconds; }
    // True once, on the tick that reaches 0.
    bool Tick();
    bool Finished() const { return m_seconds <= 0; }

private:
    int m_seconds = kTimedBoxDefaultSeconds;
};

// The box's window and its controls (client co-ordinates for the controls).
struct TimedBoxLayout {
    IntRect window;
    int clientWidth = 0;
    IntRect message;
    IntRect ok;
    IntRect cancel;
    IntRect countdown;
};

// The height a message needs beyond its control's, 0 when it fits.
int TimedBoxMissingHeight(int neededHeight, int controlHeight);
// Taller by h: the buttons and the countdown move down, the message grows.
void TimedBoxGrowHeight(TimedBoxLayout& layout, int h);
// Wider by w: the message grows, the countdown and the buttons move right.
void TimedBoxGrowWidth(TimedBoxLayout& layout, int w);
// OK alone, centred in the client area.
void TimedBoxCentreOk(TimedBoxLayout& layout);
