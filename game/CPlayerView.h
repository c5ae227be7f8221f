#pragma once
// The game's player list: the framework's list with the permission for a
// looker-on to watch the local player's cards (row menu item 32782, the watch
// popup's answer) and the answer to another player's request to quit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/CGamePlayerView.h"

class CChatView;

class CPlayerView : public CGamePlayerView {
public:
    static constexpr UINT kTemplateId = 144;
    static constexpr UINT kSetWatchPermissionMessage = WM_USER + 33402;
    static constexpr UINT kAnswerQuitRequestMessage = WM_USER + 35104;
    static constexpr int kQuitRequestSound = 29015;
    static constexpr size_t kQuitReasonBytes = 64;
    static constexpr int32_t kQuitLineColour = 2906200;
    static constexpr COLORREF kListColour = RGB(240, 255, 255);

    // Opens the quit popup in place of the game's own (CQuitRequestPopup).
    using QuitPopupOpener = std::function<void(CPlayerView& owner, int32_t requesterId, const std::string& reason)>;
    // The number of cards in the own hand (the card area's bottom position).
    using HandCounter = std::function<int()>;

    CPlayerView();
    ~CPlayerView() override;

    void SetQuitPopupOpener(QuitPopupOpener opener) { m_quitPopupOpener = std::move(opener); }
    void SetHandCounter(HandCounter counter) { m_handCounter = std::move(counter); }

    void UpdateMenu(int row, COwnerDrawMenu& menu) override;
    virtual void UpdateWatchMenuItem(int row, COwnerDrawMenu& menu);
    // The request first; the set and the chat change only when it went out.
    virtual void OnSetWatchPermission(int32_t userId, bool allow);
    // Notification 400006: the reason is the record's field of size bytes (at most 64 read).
    virtual void CreateQuitRequestPopup(int32_t requesterId, const char* reason, size_t size);
    // The chat line, then the answer to the server.
    virtual void OnAnswerQuitRequest(int32_t requesterId, bool agree);

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;

protected:
    void OnEnterGame() override;
    virtual void OnToggleWatchPermission();
    // What the pane asks of the application; the tests give their own.
    virtual int CountOwnHandCards() const;
    virtual bool SendWatchPermission(int32_t userId, bool allow);
    virtual bool SendQuitAnswer(int32_t requesterId, bool agree);
    virtual void ShowAppChatLine(const std::string& line);
    virtual void PlayQuitRequestSound();
    virtual void OpenQuitRequestPopup(int32_t requesterId, const std::string& reason);
    // The game's chat pane, or null: the frame's.
    virtual CChatView* GetGameChatView() const;
    HWND GetChatPane() const override;

private:
    QuitPopupOpener m_quitPopupOpener;
    HandCounter m_handCounter;
};
