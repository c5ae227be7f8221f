#pragma once
#include <string>

#include "platform/CDialog.h"

// What the quit dialog asks of the game: the table state's request counter
// and force-quit block for the local chair, the request itself, the local
// user's name and the chat pane.
class IQuitRequestOps {
public:
    virtual ~IQuitRequestOps() = default;
    virtual int GetQuitRequestCount() = 0;
    virtual bool IsForceQuitBlocked() = 0;
    // Request 400006 with the reason; false when it could not be sent.
    virtual bool AskToQuit(const std::string& reason) = 0;
    virtual void CountQuitRequest() = 0;
    virtual std::string GetLocalUserName() = 0;
    virtual void ShowChatLine(const char* line) = 0;
};

// The modal dialog of a player who wants to leave a running game: "强行退出"
// ends it with OK (the player leaves), "继续游戏" with Cancel, "请求退出" asks
// the others and ends it as Cancel (the player stays).
class CQuitRequestDlg : public CDialog {
public:
    explicit CQuitRequestDlg(IQuitRequestOps& ops, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    void AskOthers();

    IQuitRequestOps& m_ops;
    bool m_forceQuitBlocked = false;
};
