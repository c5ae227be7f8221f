#pragma once
#include "controls/CGradientFill.h"
#include "controls/SlidePopupMotion.h"
#include "platform/CDialog.h"

// A small modeless popup that rises from the bottom of the work area near its
// right end, stays a while and sinks again, painted with a vertical gradient.
// Its parent is the desktop; it leaves the activation where it was and
// deletes itself once its window is gone, so owners make it with new. When
// Show fails nothing was started and the owner still owns (and deletes) it.
class CSlidePopupDlg : public CDialog {
public:
    CSlidePopupDlg();
    // An owner that deletes a popup whose window is still up takes it out of the count.
    ~CSlidePopupDlg() override;

    void SetLeft(int x) { m_left = x; }
    void SetSize(int width, int height);
    void SetStayTime(int seconds);
    // Moves the line the popup rises from up by that many pixels.
    void RaiseBottom(int pixels) { m_workArea.bottom -= pixels; }
    void SetTopColor(COLORREF colour) { m_topColour = colour; }
    void SetBottomColor(COLORREF colour) { m_bottomColour = colour; }

    // Creates the popup from the template and starts the rise; foreground, when
    // it still exists, is made the foreground window again. FALSE when the
    // dialog could not be made.
    BOOL Show(UINT templateId, CWnd* foreground);
    // Ends the stay at once (or turns a rising popup round) and starts sinking.
    void StartHiding();

    // Popups shown and not yet gone, in this process.
    static int GetOpenCount() { return s_openCount; }

    BOOL OnInitDialog() override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    void PostNcDestroy() override;

    // Run once per process, the first time any popup passes the mark; empty here.
    virtual void OnFallPastTwoThirds() {}
    virtual void OnRisePastHalf() {}
    // Every time a popup is fully up.
    virtual void OnRisen() {}
    virtual void OnFallPastHalf() {}

private:
    static constexpr UINT_PTR kSlideTimer = 10;
    static constexpr UINT_PTR kStayTimer = 100;

    void Slide();
    void PaintGradient(CDC* dc);

    COLORREF m_bottomColour = RGB(255, 255, 255);
    COLORREF m_topColour = RGB(255, 255, 255);
    SlidePopupMotion m_motion; // the current rectangle and the direction
    CRect m_workArea;
    int m_left = 0;
    int m_width = 240;
    int m_height = 120;
    UINT m_stayMs = 3000;
    CGradientFill m_gradient;
    bool m_counted = false; // raised the open count, which PostNcDestroy lowers

    static int s_openCount;
};
