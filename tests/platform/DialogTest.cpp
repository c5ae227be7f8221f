/*
 * Runs real dialogs from a resource template, modal and modeless, and checks their results and the
 * order of logged events. DoModal blocks, so TestDialog sets off the chosen action in
 * OnInitDialog, and its handlers later end the dialog. Different result codes show which handler
 * did it. The dialog and its subclassed edit control write to one log owned by the test. The
 * modeless tests have no loop of their own and pump messages until the expected effect shows.
 */
#include <gtest/gtest.h>
#include "platform/CDialog.h"
#include "platform/CEdit.h"
#include "platform/CHeaderCtrl.h"
#include "platform/CListCtrl.h"
#include "tests/platform/PlatformTestRes.h"
#include "tests/platform/TestSupport.h"

namespace {

// Values above WM_APP are left to the application, so neither the controls nor the dialog manager
// give these messages a meaning of their own.
const UINT kEndWith = WM_APP + 5;  // wParam: the result for EndDialog
const UINT kProbe = WM_APP + 6;

// Logs a probe at two points of its way: before dispatch, and on arrival at the window. This tells
// a message that was eaten early from one that was delivered.
class ProbeEdit : public CEdit {
public:
    explicit ProbeEdit(EventLog& log) : m_log(log) {}
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == kProbe) m_log.push_back("edit pretranslate");
        // FALSE passes the message on, so that the dialog gets its turn at it.
        return FALSE;
    }
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == kProbe) m_log.push_back("edit dispatched");
        return CEdit::OnWndMsg(msg, wp, lp, result);
    }

private:
    EventLog& m_log;
};

// The test dialog; what it does on start-up is chosen per test.
class TestDialog : public CDialog {
public:
    enum class Start { PostEnd, ProbeEdit, Timer, Key, Quit, EndAtOnce, Nothing };

    TestDialog(EventLog& log, Start start, CWnd* parent = nullptr, WPARAM arg = 0)
        : CDialog(IDD_TEST_DIALOG, parent), m_log(log), m_edit(log), m_start(start), m_arg(arg)
    {
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_log.push_back("init");
        // This must come before the switch: two of the start actions post through m_edit, which
        // has no window until it is attached.
        m_edit.SubclassDlgItem(IDC_TEST_EDIT, this);
        // Sampled here because the owner is enabled again by the time DoModal returns. Modality
        // disables the top-level owner, hence the walk up to the root.
        if (m_pParentWnd && m_pParentWnd->m_hWnd)
            m_ownerDisabled = !::IsWindowEnabled(::GetAncestor(m_pParentWnd->m_hWnd, GA_ROOTOWNER));
        // Posted messages and timers take effect only once the loop runs, whereas EndAtOnce ends
        // the dialog while it is still being initialised.
        switch (m_start) {
        case Start::PostEnd:
            PostMessage(kEndWith, m_arg);
            break;
        case Start::ProbeEdit:
            m_edit.PostMessage(kProbe);
            break;
        case Start::Timer:
            SetTimer(5, 10);
            SetTimer(6, 20000); // a guard: the test fails instead of hanging
            break;
        case Start::Key:
            m_edit.PostMessage(WM_KEYDOWN, m_arg, 1);
            break;
        case Start::Quit:
            ::PostQuitMessage(static_cast<int>(m_arg));
            break;
        case Start::EndAtOnce:
            EndDialog(static_cast<int>(m_arg));
            break;
        case Start::Nothing:
            break;
        }
        return TRUE;
    }

    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == kProbe) {
            m_log.push_back("dialog pretranslate");
            EndDialog(43);
            return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == kEndWith) {
            EndDialog(static_cast<int>(wp));
            return TRUE;
        }
        // The order of the conditions matters: only timer 5 raises the count. The first two ticks
        // fall through to the base class and the third ends the dialog.
        if (msg == WM_TIMER && wp == 5 && ++m_ticks == 3) {
            KillTimer(5);
            EndDialog(44);
            return TRUE;
        }
        if (msg == WM_TIMER && wp == 6) {
            // This differs from the 44 of the normal end, so a stalled timer shows up as a wrong
            // result.
            EndDialog(-99);
            return TRUE;
        }
        return CDialog::OnWndMsg(msg, wp, lp, result);
    }

    void OnOK() override
    {
        m_log.push_back("ok");
        CDialog::OnOK();
    }

    void OnCancel() override
    {
        m_log.push_back("cancel");
        CDialog::OnCancel();
    }

    bool m_ownerDisabled = false;
    int m_ticks = 0;

protected:
    EventLog& m_log;
    ProbeEdit m_edit;
    Start m_start;
    // Its meaning depends on m_start: the dialog result for PostEnd and EndAtOnce, the virtual key
    // for Key, the exit code for Quit. The other actions ignore it.
    WPARAM m_arg;
};

// Destroys itself on Cancel and deletes itself afterwards, as modeless boxes do.
class SelfDeletingDialog : public TestDialog {
public:
    SelfDeletingDialog(EventLog& log, bool& deleted) : TestDialog(log, Start::Nothing), m_deleted(deleted) {}
    ~SelfDeletingDialog() override { m_deleted = true; }
    void OnCancel() override
    {
        m_log.push_back("cancel");
        // Destroying the window leads to PostNcDestroy, which deletes this object, so no member
        // may be touched after this call.
        DestroyWindow();
    }
    // This requires an object made with new; one on the stack must not be of this class.
    void PostNcDestroy() override { delete this; }

private:
    // Refers to a flag in the test, which can still be read after the object is gone.
    bool& m_deleted;
};

} // namespace

TEST(ModalDialog, EndDialogFromAPostedMessageGivesTheResult)
{
    EventLog log;
    CWnd owner;
    ASSERT_TRUE(CreateHiddenTopLevel(owner));
    TestDialog dialog(log, TestDialog::Start::PostEnd, &owner, 42);
    // The 42 travels as wParam of the posted kEndWith to OnWndMsg, which passes it to EndDialog.
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_EQ(log, EventLog{"init"});
    EXPECT_EQ(dialog.m_hWnd, nullptr); // destroyed on the way out
    EXPECT_TRUE(dialog.m_ownerDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST(ModalDialog, TheModalLoopRunsThePreTranslateChain)
{
    EventLog log;
    TestDialog dialog(log, TestDialog::Start::ProbeEdit);
    EXPECT_EQ(dialog.DoModal(), 43);
    EXPECT_EQ(log, (EventLog{"init", "edit pretranslate", "dialog pretranslate"})); // eaten, never dispatched
}

TEST(ModalDialog, EndDialogFromATimer)
{
    EventLog log;
    TestDialog dialog(log, TestDialog::Start::Timer);
    EXPECT_EQ(dialog.DoModal(), 44);
    // The timer was killed on the third tick, so no further one was counted.
    EXPECT_EQ(dialog.m_ticks, 3);
}

TEST(ModalDialog, EnterAndEscapeReachOkAndCancelThroughTheDialogManager)
{
    struct Case {
        WPARAM key;
        INT_PTR result;
        const char* handler;
    };
    // The key is posted to the edit control, but the dialog manager sees it first and turns Enter
    // into IDOK and Escape into IDCANCEL.
    for (const Case& c : {Case{VK_RETURN, IDOK, "ok"}, Case{VK_ESCAPE, IDCANCEL, "cancel"}}) {
        SCOPED_TRACE(c.handler);
        EventLog log;
        TestDialog dialog(log, TestDialog::Start::Key, nullptr, c.key);
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(log, (EventLog{"init", c.handler}));
    }
}

TEST(ModalDialog, EndDialogDuringInitialisationSkipsTheLoop)
{
    EventLog log;
    TestDialog dialog(log, TestDialog::Start::EndAtOnce, nullptr, 7);
    EXPECT_EQ(dialog.DoModal(), 7);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(ModalDialog, QuitEndsTheLoopAndIsPostedAgain)
{
    EventLog log;
    TestDialog dialog(log, TestDialog::Start::Quit, nullptr, 5);
    // The quit message ends the loop without any EndDialog, and -1 reports that.
    EXPECT_EQ(dialog.DoModal(), -1);
    MSG msg{};
    // The modal loop has taken the message, so it must post it again for the outer loop to stop
    // too. Removing it here also keeps it from the tests that follow.
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
}

TEST(ModalDialog, AMissingTemplateFails)
{
    CDialog missing(999);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_FALSE(missing.Create(999));
    EXPECT_EQ(missing.m_hWnd, nullptr);
}

TEST(ModelessDialog, CreateMakesTheDialogAndItsControls)
{
    EventLog log;
    CWnd owner;
    ASSERT_TRUE(CreateHiddenTopLevel(owner));
    TestDialog dialog(log, TestDialog::Start::Nothing);
    ASSERT_TRUE(dialog.Create(IDD_TEST_DIALOG, &owner));
    // OnInitDialog has already run when Create returns.
    EXPECT_EQ(log, EventLog{"init"});
    EXPECT_EQ(::GetWindow(dialog.m_hWnd, GW_OWNER), owner.m_hWnd);
    EXPECT_NE(dialog.GetDlgItem(IDOK), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(IDC_TEST_EDIT)->m_hWnd, ::GetDlgItem(dialog.m_hWnd, IDC_TEST_EDIT));

    // A list control of the template, attached to a wrapper.
    CListCtrl list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_TEST_LIST, &dialog));
    EXPECT_EQ(list.InsertColumn(0, "name", LVCFMT_LEFT, 60), 0);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 1);

    // Escape through the thread's pre-translation reaches OnCancel; a modeless dialog only hides.
    dialog.ShowWindow(SW_SHOWNA);
    EXPECT_TRUE(dialog.IsWindowVisible());
    ::PostMessageA(::GetDlgItem(dialog.m_hWnd, IDC_TEST_EDIT), WM_KEYDOWN, VK_ESCAPE, 1);
    // "init" is already in the log, so a second entry means that the key has been handled.
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 2; }));
    EXPECT_EQ(log.back(), "cancel");
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    dialog.DestroyWindow();
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    // The list window went down with its parent, and the wrapper attached to it must have let go
    // of the handle.
    EXPECT_EQ(list.m_hWnd, nullptr);
}

TEST(ModelessDialog, AHeapDialogDeletesItselfAfterItsWindowIsGone)
{
    EventLog log;
    bool deleted = false;
    auto* dialog = new SelfDeletingDialog(log, deleted);
    ASSERT_TRUE(dialog->Create(IDD_TEST_DIALOG));
    // Copied now, because the dialog pointer is dangling once the messages have been pumped.
    HWND h = dialog->m_hWnd;
    ::PostMessageA(h, WM_CLOSE, 0, 0); // the dialog manager turns it into IDCANCEL
    ASSERT_TRUE(PumpUntil([&] { return deleted; }));
    EXPECT_EQ(log, (EventLog{"init", "cancel"}));
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}
