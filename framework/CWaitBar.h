#pragma once
#include "framework/WaitBarModel.h"
#include "platform/CStatic.h"

// A bar of six coloured blocks whose brightest block walks one place to the
// right on every tick of its timer, so that the user sees something move
// while the user-interface thread waits. Owners attach it to a static control
// of their dialog (SubclassDlgItem).
class CWaitBar : public CStatic {
public:
    static constexpr UINT_PTR kStepTimer = 1;

    void SetColors(COLORREF foreground, COLORREF background);
    // (Re)starts the walk with that period.
    void SetSpeed(UINT milliseconds);
    void Stop();

    // Paints the blocks into dc, the bar's client area at its origin.
    void Paint(HDC dc) const;
    // Paints the bar now through its client DC.
    void PaintNow() const;

    const WaitBarModel& Model() const { return m_model; }
    // Steps walked since the bar was made.
    unsigned GetStepCount() const { return m_steps; }

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

private:
    WaitBarModel m_model;
    unsigned m_steps = 0;
};
