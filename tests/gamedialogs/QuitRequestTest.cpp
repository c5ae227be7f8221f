/*
 * Runs the modal quit dialog and the sliding quit popup against fakes, covering both the asking
 * side and the answering side of a quit request. The dialog tests queue lambdas as steps that run
 * inside DoModal; a step changes or inspects controls, then moves on to the next or ends the
 * dialog, and the result code tells which way it closed. What the dialog does to the game is read
 * back from the fake operations object. The popup tests call ShowRequest with the player list, a
 * user id and a reason buffer with its length, then check the window and the answer it gives.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/CQuitRequestDlg.h"
#include "game/CQuitRequestPopup.h"
#include "res/FrameworkDialogsRes.h"
#include "res/GameDialogsRes.h"
#include "tests/gamedialogs/GameDialogsTestSupport.h"

namespace {

// Holds the request counter that the dialog both reads and raises, so one object shows the state
// before and after a run. The three public settings are changed by a test before its dialog is
// built.
class FakeQuitOps : public IQuitRequestOps {
public:
    int count = 0;
    bool blocked = false;
    bool sendResult = true;
    // One entry per AskToQuit call, also when sendResult makes the call report failure, so the
    // size tells how often a request was tried.
    std::vector<std::string> asked;
    std::vector<std::string> chat;
    int GetQuitRequestCount() override { return count; }
    bool IsForceQuitBlocked() override { return blocked; }
    bool AskToQuit(const std::string& reason) override
    {
        asked.push_back(reason);
        return sendResult;
    }
    void CountQuitRequest() override { ++count; }
    std::string GetLocalUserName() override { return "我自己"; }
    void ShowChatLine(const char* line) override { chat.emplace_back(line); }
};

using ScriptedQuit = Scripted<CQuitRequestDlg>;

// Posts the click instead of sending it: the calling step returns first, and the modal loop
// handles the click afterwards.
void Press(HWND button) { ::PostMessageA(button, BM_CLICK, 0, 0); }

}  // namespace

TEST_F(DialogTest, QuitDialogButtonByRequestsMadeAndTheForceQuitBlock)
{
    struct Case {
        int count;
        bool blocked;
        const char* caption;
        bool askEnabled;
    };
    // The caption shows two minus the requests already made, so a count of 1 gives "(1)". The
    // button is disabled at a count of 2 whether or not forced quitting is blocked; the block
    // decides about OK and the layout alone.
    const Case cases[] = {
        {0, false, "请求退出(2)", true},
        {1, false, "请求退出(1)", true},
        {2, false, "请求退出(0)", false},
        {2, true, "请求退出(0)", false},
        {0, true, "请求退出(2)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << (c.blocked ? " blocked" : ""));
        // Declared before the dialog, which is given a reference to it, and so destroyed after it.
        FakeQuitOps ops;
        ops.count = c.count;
        ops.blocked = c.blocked;
        ScriptedQuit dialog(ops);
        // Capturing by reference works because DoModal runs the step within this loop pass, while
        // c is still alive.
        dialog.steps.push_back([&](ScriptedQuit& d) {
            const HWND h = d.m_hWnd;
            EXPECT_EQ(ItemText(h, IDC_QUIT_ASK), c.caption);
            EXPECT_EQ(IsEnabled(h, IDC_QUIT_ASK), c.askEnabled);
            EXPECT_EQ(ItemText(h, IDOK), "强行退出");
            EXPECT_EQ(ItemText(h, IDCANCEL), "继续游戏");
            EXPECT_EQ(IsShown(h, IDOK), !c.blocked);
            // With OK hidden, the two remaining buttons move 40 pixels towards each other: the ask
            // button's left edge goes from 22 to 62, the cancel button's from 227 to 187.
            EXPECT_EQ(ChildRectIn(h, IDC_QUIT_ASK), c.blocked ? CRect(62, 115, 144, 140) : CRect(22, 115, 104, 140));
            EXPECT_EQ(ChildRectIn(h, IDCANCEL), c.blocked ? CRect(187, 115, 267, 140) : CRect(227, 115, 307, 140));
            if (!c.blocked) {
                EXPECT_EQ(ChildRectIn(h, IDOK), CRect(127, 115, 207, 140));
            }
            // The limit of 60 stays below the 64-byte reason buffers that the popup tests below
            // pass in.
            EXPECT_EQ(::SendDlgItemMessageA(h, IDC_QUIT_REASON, EM_GETLIMITTEXT, 0, 0), 60);
            // The buttons placed in pixels stay on the dialog's face.
            CRect face;
            ::GetClientRect(h, &face);
            for (int id : {IDC_QUIT_ASK, IDOK, IDCANCEL}) {
                const CRect button = ChildRectIn(h, id);
                EXPECT_LE(button.right, face.right) << id;
                EXPECT_LE(button.bottom, face.bottom) << id;
            }
            // While forced quitting is blocked, OK does nothing.
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            d.Next(1);
        });
        // Reached only if OK left the dialog open. IDRETRY belongs to none of the three buttons,
        // so this result cannot be mistaken for one of them closing the dialog.
        dialog.steps.push_back([](ScriptedQuit& d) { d.EndDialog(IDRETRY); });
        // Unblocked, the OK command sent in the first step ends the dialog with IDOK; blocked, the
        // second step has to end it. Neither way may send a request to the others.
        EXPECT_EQ(dialog.DoModal(), c.blocked ? IDRETRY : IDOK);
        EXPECT_TRUE(ops.asked.empty());
    }
}

TEST_F(DialogTest, QuitDialogAsksTheOthersAndStays)
{
    // Both outcomes of sending must leave the same traces: one request, one count and one chat
    // line.
    for (bool sent : {true, false}) {
        SCOPED_TRACE(sent);
        FakeQuitOps ops;
        // One request already made leaves one more, so the button is enabled and the posted click
        // reaches it.
        ops.count = 1;
        ops.sendResult = sent;
        ScriptedQuit dialog(ops);
        dialog.steps.push_back([](ScriptedQuit& d) {
            ::SetDlgItemTextA(d.m_hWnd, IDC_QUIT_REASON, "家里有事，先走了");
            Press(d.Item(IDC_QUIT_ASK));
        });
        // A failed request still counts and still closes the dialog as "继续游戏".
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ASSERT_EQ(ops.asked.size(), 1u);
        EXPECT_EQ(ops.asked[0], "家里有事，先走了");
        // The dialog raised the counter through CountQuitRequest: 1 before, 2 after.
        EXPECT_EQ(ops.count, 2);
        ASSERT_EQ(ops.chat.size(), 1u);
        // The line is built from the local user's name and carries its own colour tag and line
        // end.
        EXPECT_EQ(ops.chat[0], " <c=2906200>我自己请求退出 \r\n");
    }
}

TEST_F(DialogTest, QuitDialogWithoutRequestsLeftSendsNone)
{
    FakeQuitOps ops;
    ops.count = 2;
    ScriptedQuit dialog(ops);
    dialog.steps.push_back([](ScriptedQuit& d) {
        // The disabled button's command, sent anyway.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QUIT_ASK, BN_CLICKED), 0);
        d.Next(1);
    });
    dialog.steps.push_back([](ScriptedQuit& d) { Press(d.Item(IDCANCEL)); });
    // A request that was accepted would also close the dialog with IDCANCEL, as the test above
    // shows, so this result alone proves little. The empty list and the unchanged count are what
    // show that the command was ignored.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(ops.asked.empty());
    EXPECT_EQ(ops.count, 2);
}

TEST_F(DialogTest, QuitDialogEnterStaysWithTheReason)
{
    FakeQuitOps ops;
    ScriptedQuit dialog(ops);
    dialog.steps.push_back([](ScriptedQuit& d) {
        ::SetFocus(d.Item(IDC_QUIT_REASON));
        ::PostMessageA(d.Item(IDC_QUIT_REASON), WM_KEYDOWN, VK_RETURN, 1);
        // The key was posted, not sent, so it passes through the modal loop, where dialog keys
        // such as Enter are translated. A sent key would go straight to the edit control and miss
        // that.
        d.Next(1);
    });
    dialog.steps.push_back([](ScriptedQuit& d) { d.EndDialog(IDRETRY); });
    // IDRETRY comes from the second step, so Enter neither forced the quit through OK nor
    // cancelled.
    EXPECT_EQ(dialog.DoModal(), IDRETRY);
    EXPECT_TRUE(ops.asked.empty());
}

TEST_F(DialogTest, QuitDialogScreenshot)
{
    FakeQuitOps ops;
    ops.count = 1;
    ScriptedQuit dialog(ops);
    dialog.steps.push_back([](ScriptedQuit& d) {
        ::SetDlgItemTextA(d.m_hWnd, IDC_QUIT_REASON, "有急事");
        SaveClientScreenshot(d.m_hWnd, "gamedialogs_quit_request.png");
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}

namespace {

constexpr int kTicks = 400;

// Hands the base fixture the message with which this popup reports its answer.
class QuitPopup : public SlidePopupTest {
protected:
    QuitPopup() : SlidePopupTest(WM_QUIT_ANSWER) {}
};

}  // namespace

TEST_F(QuitPopup, ShowsTheNameAndTheReasonReadNoFurtherThanItsField)
{
    // The request's 64 bytes with no zero among them, and more bytes after.
    char field[96];
    // Bytes 64 to 95 keep the 'X', so reading past the given length would show up in the reason
    // text.
    std::memset(field, 'X', sizeof(field));
    std::memset(field, 'r', 64);
    // The call passes an id and a reason but no name, so the name checked below has to be looked
    // up for 701.
    CQuitRequestPopup* popup = CQuitRequestPopup::ShowRequest(&players, 701, field, 64);
    ASSERT_NE(popup, nullptr);
    const HWND h = popup->m_hWnd;
    EXPECT_EQ(popup->GetRequesterId(), 701);
    EXPECT_EQ(ItemText(h, IDC_QUITPOP_NAME), "张三&李四");
    EXPECT_EQ(ItemText(h, IDC_QUITPOP_REASON), std::string(64, 'r'));
    // The reason is the other player's text, so its box is disabled against editing.
    EXPECT_FALSE(IsEnabled(h, IDC_QUITPOP_REASON));
    EXPECT_EQ(ItemText(h, IDC_QUITPOP_AGREE), "同意");
    EXPECT_EQ(ItemText(h, IDC_QUITPOP_REFUSE), "拒绝");
    RiseFully(h, kTicks);
    CRect r;
    ::GetWindowRect(h, &r);
    EXPECT_EQ(r.Width(), CQuitRequestPopup::kWidth);
    ExpectUnansweredSink(popup, kTicks);
}

TEST_F(QuitPopup, AgreeOrRefusePostsTheAnswerToThePlayerListOnce)
{
    // The initialiser fills the rest of the 64 bytes with zeros. The whole size is passed on, yet
    // the text shown must end at the first zero.
    const char reason[64] = "掉线了";
    for (int id : {IDC_QUITPOP_AGREE, IDC_QUITPOP_REFUSE}) {
        SCOPED_TRACE(id);
        // Without this the second pass would still hold the answer from the first.
        players.received.clear();
        CQuitRequestPopup* popup = CQuitRequestPopup::ShowRequest(&players, 702, reason, sizeof(reason));
        ASSERT_NE(popup, nullptr);
        const HWND h = popup->m_hWnd;
        EXPECT_EQ(ItemText(h, IDC_QUITPOP_REASON), "掉线了");
        // Takes the pressed button, the other button, the requester's id and the expected answer
        // value: 1 for agree, 0 for refuse.
        ExpectOneAnswer(h, id, id == IDC_QUITPOP_AGREE ? IDC_QUITPOP_REFUSE : IDC_QUITPOP_AGREE, kTicks, 702,
                        id == IDC_QUITPOP_AGREE ? 1 : 0);
    }
}

TEST_F(QuitPopup, ThePortraitFileOrTheDefaultPortrait)
{
    const std::string folder = MakeTempFolder("quit_portraits");
    // The picture is 22 x 20 and the default portrait 24 x 24, so the size alone tells which was
    // used. The largest colour values are 210 and 190, within a byte.
    WriteBmpFile(folder + "21_0.bmp", 22, 20, [](int x, int y) { return RGB(x * 10, y * 10, 60); });
    // Only portrait 21 has a file. A number without a file, a negative number and an empty folder
    // must each fall back to the default.
    ExpectPortraits(
        {
            {"file", folder, 21, CSize(22, 20)},
            {"no file", folder, 22, CSize(24, 24)},
            {"no record", folder, -1, CSize(24, 24)},
            {"no folder", "", 21, CSize(24, 24)},
        },
        IDC_QUITPOP_PORTRAIT, [&] { return CQuitRequestPopup::ShowRequest(&players, 703, "", 0); });
}

TEST_F(QuitPopup, Screenshot)
{
    const char reason[64] = "家里有事，请同意";
    CQuitRequestPopup* popup = CQuitRequestPopup::ShowRequest(&players, 704, reason, sizeof(reason));
    ASSERT_NE(popup, nullptr);
    ExpectRisenScreenshot(popup->m_hWnd, kTicks, "gamedialogs_quit_popup.png");
    popup->DestroyWindow();
}
