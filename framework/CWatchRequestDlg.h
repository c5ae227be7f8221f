#pragma once
#include <cstdint>

#include "controls/CHyperLinkLabel.h"
#include "controls/CSlidePopupDlg.h"
#include "platform/CBitmap.h"
#include "res/FrameworkDialogsRes.h"

// WM_USER+33402 to the player list: the user's answer to a watch request
// (wParam the requester's user id, lParam 1 agree or 0 refuse).
constexpr UINT WM_WATCH_ANSWER = WM_USER + 33402;

// The slide-in popup that asks whether a looker-on may see the user's cards:
// the requester's portrait and name, "同意" and "拒绝". The answer is posted
// to the owner once; a popup that sinks unanswered posts nothing.
class CWatchRequestDlg : public CSlidePopupDlg {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 80;
    static constexpr int kStaySeconds = 30;

    CWatchRequestDlg(CWnd* owner, int32_t requesterId);
    ~CWatchRequestDlg() override;

    // Shows a new popup for requesterId above the right end of the main
    // window's bottom edge; the popup deletes itself once it has sunk. Null
    // when it could not be made.
    static CWatchRequestDlg* ShowRequest(CWnd* owner, CWnd* mainWnd, int32_t requesterId);

    int32_t GetRequesterId() const { return m_requesterId; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;

protected:
    void LoadPortrait();
    void OnAgree();
    void OnRefuse();

private:
    void Answer(int agree);

    HWND m_owner;
    CBitmap m_defaultPortrait;
    CHyperLinkLabel m_name;
    CHyperLinkLabel m_refuse;
    CHyperLinkLabel m_agree;
    int32_t m_requesterId;
    HBITMAP m_portrait = nullptr; // loaded from the portrait folder, owned
    bool m_answered = false;
};
