#pragma once
#include <string>

#include "platform/CDialog.h"
#include "rules/HandRecords.h"

// What the result dialog asks of the table view that owns it.
class IRoundResultView {
public:
    virtual ~IRoundResultView() = default;
    // The card area's bottom rectangle, in the table view's client co-ordinates.
    virtual RECT GetBottomRect() = 0;
    // Clears the table for the next hand with its banker and his level.
    virtual void ClearForNextHand(int banker, int level) = 0;
};

// The table view's command that starts the next hand.
constexpr UINT kCommandStartHand = 1046;

// The modeless summary beside the table after a hand. The table view keeps one
// object; its window lives from ShowResult to Close.
class CRoundResultDlg : public CDialog {
public:
    CRoundResultDlg();

    // Only when the dialog does not exist yet: creates it in the table view
    // with the window title as caption, 2 pixels right of the card area's
    // bottom and centred vertically, and shows the text and a copy of the
    // record. False when it already existed or could not be made.
    bool ShowResult(CWnd* tableView, IRoundResultView* view, const std::string& text,
                    const RoundResultRecord& record);
    // OK, the table view's timer, a new hand: the table cleared for the next
    // hand, the start command posted when the result asks for it, the window
    // destroyed. Nothing when the dialog does not exist.
    void Close();

    bool IsCreated() const { return m_created; }
    const RoundResultRecord& GetRecord() const { return m_record; }

    void OnOK() override;
    void OnCancel() override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

private:
    CWnd* m_tableView = nullptr;
    IRoundResultView* m_view = nullptr;
    bool m_created = false;
    RoundResultRecord m_record{};
    std::string m_text;
};
