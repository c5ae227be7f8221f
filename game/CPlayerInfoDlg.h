#pragma once
#include "controls/CHyperLinkLabel.h"
#include "framework/HallRecords.h"
#include "platform/CDialog.h"
#include "platform/CImageList.h"

// The modeless popup with one user's details that the main frame shows next
// to the player list: created once, filled before every showing. "刷新" asks
// the hall for the user's record again, "关闭" hides the popup.
class CPlayerInfoDlg : public CDialog {
public:
    static constexpr int kPortraitSize = 32;
    static constexpr int kPortraitX = 10;
    static constexpr int kPortraitY = 4;

    CPlayerInfoDlg();

    // Dialog 146, owned by the frame. hall is the window that "刷新" asks.
    BOOL CreatePopup(CWnd* frame, HWND hall);

    // Copies the record, loads the portrait and sets the texts.
    void Fill(const PlayerRecord& record);
    const PlayerRecord& GetRecord() const { return m_record; }
    // Whether the portrait shown is the user's file (not the default picture).
    bool ShowsPortraitFile() const { return m_portraitFromFile; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    void OnCancel() override;

private:
    void LoadPortrait();
    void OnClose();
    void OnRefresh();

    PlayerRecord m_record{};
    CImageList m_portraits;
    CHyperLinkLabel m_refresh;
    CHyperLinkLabel m_close;
    HWND m_frame = nullptr;
    HWND m_hall = nullptr;
    bool m_portraitFromFile = false;
};
