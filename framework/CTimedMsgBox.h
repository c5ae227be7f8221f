#pragma once
#include <string>

#include "framework/TimedMsgBoxModel.h"
#include "platform/CDialog.h"
#include "res/FrameworkDialogsRes.h"

// The modal countdown box: an icon, a message, OK and Cancel, and the seconds
// left, counting down once a second; at the end the box answers itself
// (Cancel when it shows an enabled Cancel, else OK). Enter and Space press OK
// wherever the focus is. DoModal returns IDOK or IDCANCEL; GetTimeout then
// tells the seconds that were left (0 after a full countdown).
class CTimedMsgBox : public CDialog {
public:
    static constexpr UINT_PTR kCountdownTimer = 1;

    explicit CTimedMsgBox(UINT templateId = IDD_TIMED_MSGBOX, CWnd* parent = nullptr);

    void SetText(const std::string& text) { m_message = text; }
    // An empty caption keeps the template's ("确定", "取消").
    void SetButtonTexts(const std::string& ok, const std::string& cancel);
    void SetFocusOk(bool focusOk) { m_focusOk = focusOk; }
    void SetSingleButton(bool single) { m_singleButton = single; }
    // Pixels; giving either leaves the message unmeasured.
    void SetExtraHeight(int pixels) { m_extraHeight = pixels; }
    void SetExtraWidth(int pixels) { m_extraWidth = pixels; }
    void SetTextColor(COLORREF colour) { m_textColour = colour; }
    // Ignored unless above 0.
    void SetTimeout(int seconds) { m_countdown.SetSeconds(seconds); }
    int GetTimeout() const { return m_countdown.Seconds(); }
    // A MessageBox type: 0, 16, 33, 48 or 65 (see TimedBoxLookOf).
    void SetType(int type) { m_type = type; }
    int GetType() const { return m_type; }

    // Cancel and the system menu's Close greyed.
    void DisableCancel();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    // Timer 1 every second; tests drive the countdown with WM_TIMER instead.
    virtual void StartCountdown();
    void StopCountdown();
    void OnTimer(UINT_PTR id);
    // Whether the box shows an enabled Cancel.
    bool CancelAvailable() const;

    void MeasureText();
    void GrowHeight();
    void GrowWidth();
    void ApplySingleButton();

    std::string m_okText;
    std::string m_cancelText;
    std::string m_message;
    bool m_focusOk = false;
    bool m_singleButton = false;
    int m_extraHeight = 0;
    int m_extraWidth = 0;
    TimedBoxCountdown m_countdown;
    COLORREF m_textColour = RGB(0, 0, 0);
    UINT_PTR m_timer = 0;
    int m_type = 0;

private:
    TimedBoxLayout ReadLayout() const;
    void ApplyLayout(const TimedBoxLayout& layout);
};
