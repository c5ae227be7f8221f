#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "controls/CHyperLinkLabel.h"
#include "controls/CSlidePopupDlg.h"
#include "platform/CBitmap.h"

// WM_USER+35104 to the player list: the user's answer to a quit request
// (wParam the requester's user id, lParam 1 agree or 0 refuse).
constexpr UINT WM_QUIT_ANSWER = WM_USER + 35104;

// The slide-in popup in which the other players answer a request to leave a
// running game: the requester's portrait, name and reason, "同意" and "拒绝".
// The answer is posted to the owner once; a popup that sinks unanswered posts
// nothing.
class CQuitRequestPopup : public CSlidePopupDlg {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 105;
    static constexpr int kStaySeconds = 30;

    // The reason is the request's field: read no further than size bytes.
    CQuitRequestPopup(CWnd* owner, int32_t requesterId, const char* reason, size_t size);
    ~CQuitRequestPopup() override;

    // Teal, 200 x 105, a stay of 30 s, shown near the foreground window; the
    // popup deletes itself once it has sunk. Null when it could not be made.
    static CQuitRequestPopup* ShowRequest(CWnd* owner, int32_t requesterId, const char* reason, size_t size);

    int32_t GetRequesterId() const { return m_requesterId; }
    const std::string& GetReason() const { return m_reason; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;

protected:
    void OnRisen() override;

private:
    void LoadPortrait();
    void Answer(int agree);

    HWND m_owner;
    int32_t m_requesterId;
    std::string m_reason;
    CBitmap m_defaultPortrait;
    HBITMAP m_portrait = nullptr;  // loaded from the portrait folder, owned
    CHyperLinkLabel m_name;
    CHyperLinkLabel m_agree;
    CHyperLinkLabel m_refuse;
    bool m_answered = false;
};
