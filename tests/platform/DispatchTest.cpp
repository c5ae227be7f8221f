/*
 * Follows messages that controls and menus cause at their parent window, and checks who gets to
 * answer. A control's own object is asked first, through a reflected message or its DrawItem or
 * MeasureItem, and the parent's handler runs only if the object leaves the message or there is
 * none. Parent and child write to one log and answer with different colours, results and heights,
 * so both the order and the winner show. Messages are sent, not posted, so the log is complete
 * when the call returns.
 */
#include <gtest/gtest.h>
#include "platform/CBrush.h"
#include "platform/CButton.h"
#include "platform/CDC.h"
#include "platform/CListCtrl.h"
#include "platform/CMenu.h"
#include "platform/CStatic.h"
#include "tests/platform/TestSupport.h"

namespace {

const COLORREF kChildColour = RGB(10, 200, 30);
const COLORREF kParentColour = RGB(200, 20, 120);

// The parent: logs what reaches it and answers with its own values.
class Parent : public CWnd {
public:
    explicit Parent(EventLog& log) : m_log(log) {}
    // The brush is a member because the control paints with the returned handle after the handler
    // has finished.
    CBrush m_brush{kParentColour};

    BOOL OnCommand(WPARAM wp, LPARAM lp) override
    {
        // The low word of wp is the id and the high word the notification code; lp holds the
        // control's window and is zero for a menu. A click on button 101 logs "parent command 101
        // code 0 control".
        m_log.push_back("parent command " + std::to_string(LOWORD(wp)) + " code " + std::to_string(HIWORD(wp)) +
                        (lp ? " control" : " menu"));
        return TRUE;
    }

    BOOL OnNotify(WPARAM, LPARAM lp, LRESULT* result) override
    {
        // The code is unsigned in the structure, so it is cast back to int to log -2 rather than a
        // number above four billion.
        m_log.push_back("parent notify " + std::to_string(static_cast<int>(reinterpret_cast<NMHDR*>(lp)->code)));
        *result = 55;
        return TRUE;
    }

    // The tests expect the child's entry before the parent's, so the child must have been asked by
    // the time this method sees a message.
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == WM_CTLCOLORSTATIC) {
            m_log.push_back("parent ctlcolor");
            *result = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_brush));
            return TRUE;
        }
        if (msg == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            m_log.push_back("parent drawitem");
            // The menu test sends a structure without a DC, so there is nothing to paint on for
            // menu items.
            if (dis->CtlType != ODT_MENU) CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, kParentColour);
            *result = TRUE;
            return TRUE;
        }
        if (msg == WM_MEASUREITEM) {
            m_log.push_back("parent measureitem");
            reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 11;
            *result = TRUE;
            return TRUE;
        }
        return CWnd::OnWndMsg(msg, wp, lp, result);
    }

private:
    EventLog& m_log;
};

// A child that answers reflected messages when told to.
template <class Base>
class Child : public Base {
public:
    Child(EventLog& log, bool answer) : m_log(log), m_answer(answer) {}
    CBrush m_brush{kChildColour};

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == WM_REFLECT_BASE + WM_COMMAND) {
            m_log.push_back("child command code " + std::to_string(HIWORD(wp)));
            return m_answer;
        }
        if (msg == WM_REFLECT_BASE + WM_NOTIFY) {
            m_log.push_back("child notify");
            *result = 77;
            // The 77 is set even when the child declines, so a test that then gets 55 shows that
            // the parent's result has replaced it.
            return m_answer;
        }
        if (msg == WM_REFLECT_BASE + WM_CTLCOLORSTATIC) {
            m_log.push_back("child ctlcolor");
            *result = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_brush));
            // As with notifications, the child's brush is left in the result even when it
            // declines, and the parent's must win.
            return m_answer;
        }
        return Base::OnWndMsg(msg, wp, lp, result);
    }

private:
    EventLog& m_log;
    bool m_answer;
};

// Paints its whole item rectangle in the child's colour, so a single pixel tells whether this
// object or the parent did the drawing.
class PaintingButton : public CButton {
public:
    explicit PaintingButton(EventLog& log) : m_log(log) {}
    void DrawItem(DRAWITEMSTRUCT* dis) override
    {
        m_log.push_back("child drawitem");
        CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, kChildColour);
    }

private:
    EventLog& m_log;
};

// Turns itself owner-drawn while being subclassed, whether created or attached.
class SelfOwnerDrawnButton : public PaintingButton {
public:
    using PaintingButton::PaintingButton;
    void PreSubclassWindow() override
    {
        // The button type is a number in the low bits, not a set of flags, so the old one is
        // cleared first. Merely adding 0xB to type 5 would give 0xF.
        ModifyStyle(0x1F, BS_OWNERDRAW, SWP_FRAMECHANGED);
        PaintingButton::PreSubclassWindow();
    }
};

// The 23 differs from the parent's 11, so the height that comes back names who answered.
class MeasuringList : public CListCtrl {
public:
    void MeasureItem(MEASUREITEMSTRUCT* mis) override { mis->itemHeight = 23; }
};

// A menu is not a window and receives no messages itself; its owner window has to find this object
// and call it.
class RecordingMenu : public CMenu {
public:
    explicit RecordingMenu(EventLog& log) : m_log(log) {}
    void DrawItem(DRAWITEMSTRUCT* dis) override
    {
        m_log.push_back("menu drawitem data " + std::to_string(dis->itemData));
    }
    void MeasureItem(MEASUREITEMSTRUCT* mis) override
    {
        m_log.push_back("menu measureitem " + std::to_string(mis->itemID));
        // The width comes back to the sender in the same structure, which lets the test see that
        // this method filled it in.
        mis->itemWidth = 40;
    }

private:
    EventLog& m_log;
};

// A white canvas of the test controls' 30 x 20 pixels that the control has
// painted into through WM_PRINTCLIENT.
struct Printed : Canvas {
    explicit Printed(CWnd& wnd) : Canvas(30, 20, RGB(255, 255, 255))
    {
        // WM_PRINTCLIENT makes the control paint into the given DC, which works although the test
        // windows are hidden. The canvas is complete when the constructor returns.
        wnd.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.m_hDC), PRF_CLIENT);
    }
};

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateHiddenTopLevel(parent)); }
    // Declared before the parent, which keeps a reference to it: the log is built first and
    // outlives the parent's window.
    EventLog log;
    Parent parent{log};
};

} // namespace

TEST_F(Dispatch, CommandReachesTheChildFirstAndTheParentWhenUnhandled)
{
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "child handles it" : "child leaves it");
        log.clear();
        // The button lives for one round only, so its window is gone before the next round uses
        // the id again.
        Child<CButton> button(log, answer);
        ASSERT_TRUE(button.Create("b", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &parent, 101));
        // The window handle in lParam marks this as coming from a control and says which child to
        // ask.
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(101, BN_CLICKED), reinterpret_cast<LPARAM>(button.m_hWnd));
        EventLog expected{"child command code 0"};
        if (!answer) expected.push_back("parent command 101 code 0 control");
        EXPECT_EQ(log, expected);
    }
}

TEST_F(Dispatch, ARealClickIsReflectedAndThenReachesTheParent)
{
    Child<CButton> button(log, false);
    ASSERT_TRUE(button.Create("b", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &parent, 102));
    // Here the button itself sends the command to its parent, so the route is also checked with a
    // message the test did not make up.
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(log, (EventLog{"child command code 0", "parent command 102 code 0 control"}));
}

TEST_F(Dispatch, MenuCommandsGoToTheParentOnly)
{
    // The button has the menu command's id and would keep any command it was shown. The parent's
    // entry therefore proves that a zero lParam is not reflected.
    Child<CButton> button(log, true);
    ASSERT_TRUE(button.Create("b", WS_CHILD, CRect(0, 0, 40, 20), &parent, 103));
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(103, 0), 0);
    EXPECT_EQ(log, EventLog{"parent command 103 code 0 menu"});
}

TEST_F(Dispatch, NotifyReachesTheChildFirstAndTheParentWhenUnhandled)
{
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "child handles it" : "child leaves it");
        log.clear();
        Child<CStatic> child(log, answer);
        ASSERT_TRUE(child.Create("", WS_CHILD, CRect(0, 0, 10, 10), &parent, 104));
        NMHDR hdr{child.m_hWnd, 104, static_cast<UINT>(-2)};
        LRESULT r = parent.SendMessage(WM_NOTIFY, 104, reinterpret_cast<LPARAM>(&hdr));
        // The value returned by SendMessage is the one the answering handler stored: 77 from the
        // child or 55 from the parent.
        EXPECT_EQ(r, answer ? 77 : 55);
        EventLog expected{"child notify"};
        if (!answer) expected.push_back("parent notify -2");
        EXPECT_EQ(log, expected);
    }
}

TEST_F(Dispatch, CtlColorOfAPaintingStaticIsAnsweredByTheChildElseByTheParent)
{
    struct Case {
        const char* what;
        int kind; // 0 child answers, 1 child leaves it, 2 no object
        COLORREF colour;
        EventLog expected;
    };
    const Case cases[] = {
        {"child answers", 0, kChildColour, {"child ctlcolor"}},
        {"child leaves it", 1, kParentColour, {"child ctlcolor", "parent ctlcolor"}},
        {"no object", 2, kParentColour, {"parent ctlcolor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        Child<CStatic> child(log, c.kind == 0);
        ASSERT_TRUE(child.Create("", WS_CHILD | SS_LEFT, CRect(0, 0, 30, 20), &parent, 105));
        // This detaches the object but leaves the window alive, giving a control with no wrapper
        // to ask.
        if (c.kind == 2) child.UnsubclassWindow();
        // After detaching, child no longer has a handle, so the window is looked up by its id.
        CWnd* target = CWnd::FromHandle(c.kind == 2 ? ::GetDlgItem(parent.m_hWnd, 105) : child.m_hWnd);
        Printed canvas(*target);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(canvas.dc.GetPixel(2, 2), c.colour);
        // The text is empty, so the background brush alone fills the control, right into the far
        // corner.
        EXPECT_EQ(canvas.dc.GetPixel(29, 19), c.colour);
        // No object owns this window any more, so it is destroyed by hand.
        if (c.kind == 2) ::DestroyWindow(target->m_hWnd);
    }
}

TEST_F(Dispatch, OwnerDrawnButtonPaintsThroughItsOwnDrawItem)
{
    PaintingButton owned(log);
    ASSERT_TRUE(owned.Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 30, 20), &parent, 106));
    Printed canvas(owned);
    EXPECT_EQ(log, EventLog{"child drawitem"});
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), kChildColour);
    EXPECT_EQ(canvas.dc.GetPixel(29, 19), kChildColour);

    // A plain button without an object leaves the drawing to the parent.
    log.clear();
    HWND plain = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | BS_OWNERDRAW, 0, 0, 30, 20, parent.m_hWnd,
                                   reinterpret_cast<HMENU>(107), ::GetModuleHandleA(nullptr), nullptr);
    // FromHandle only wraps the window for sending the message; it does not make it a control with
    // a DrawItem of its own.
    Printed second(*CWnd::FromHandle(plain));
    EXPECT_EQ(log, EventLog{"parent drawitem"});
    EXPECT_EQ(second.dc.GetPixel(15, 10), kParentColour);
}

TEST_F(Dispatch, AStyleChangeInPreSubclassWindowTakesEffect)
{
    for (bool created : {true, false}) {
        SCOPED_TRACE(created ? "created" : "subclassed");
        log.clear();
        SelfOwnerDrawnButton button(log);
        if (created) {
            ASSERT_TRUE(button.Create("caption", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 30, 20), &parent, 110));
        } else {
            HWND raw = ::CreateWindowExA(0, "BUTTON", "caption", WS_CHILD | BS_PUSHBUTTON, 0, 0, 30, 20,
                                         parent.m_hWnd, reinterpret_cast<HMENU>(110), ::GetModuleHandleA(nullptr),
                                         nullptr);
            // The window already exists as a push button here, so the type has to change on a live
            // control, not just before creation.
            ASSERT_TRUE(button.SubclassWindow(raw));
        }
        EXPECT_EQ(button.GetButtonStyle() & 0x1F, static_cast<UINT>(BS_OWNERDRAW));
        Printed canvas(button);
        // A button still of the push type would paint itself and leave the log empty.
        EXPECT_EQ(log, EventLog{"child drawitem"});
        EXPECT_EQ(canvas.dc.GetPixel(15, 10), kChildColour);
    }
}

TEST_F(Dispatch, MeasureItemGoesToTheChildWithThatId)
{
    MeasuringList list;
    ASSERT_TRUE(list.Create(WS_CHILD | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 100, 50), &parent, 108));
    // The message carries no window handle, only the control id 108, so the child has to be found
    // by that id.
    MEASUREITEMSTRUCT mis{ODT_LISTVIEW, 108, 0, 0, 0, 0};
    parent.SendMessage(WM_MEASUREITEM, 108, reinterpret_cast<LPARAM>(&mis));
    EXPECT_EQ(mis.itemHeight, 23u);
    // An empty log shows that the parent was not asked once the list had answered.
    EXPECT_TRUE(log.empty());

    CStatic other;
    ASSERT_TRUE(other.Create("", WS_CHILD, CRect(0, 0, 10, 10), &parent, 109));
    // The static control does not measure anything, so the message goes on to the parent, which
    // sets 11.
    MEASUREITEMSTRUCT unhandled{ODT_LISTBOX, 109, 0, 0, 0, 0};
    parent.SendMessage(WM_MEASUREITEM, 109, reinterpret_cast<LPARAM>(&unhandled));
    EXPECT_EQ(unhandled.itemHeight, 11u);
    EXPECT_EQ(log, EventLog{"parent measureitem"});
}

TEST_F(Dispatch, OwnerDrawnMenuItemsReachTheirMenuObject)
{
    RecordingMenu menu(log);
    ASSERT_TRUE(menu.CreatePopupMenu());
    // With MF_OWNERDRAW the last argument is a value kept with the item, not a text, so it is
    // never read as a pointer.
    ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 501, reinterpret_cast<LPCSTR>(0x1234)));

    // WM_MEASUREITEM names only the item, not its menu. This message does carry the menu handle
    // and is sent first, as the system does when a popup opens.
    parent.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu.m_hMenu), 0);
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, 501, 0, 0, 0x1234};
    parent.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    EXPECT_EQ(mis.itemWidth, 40u);

    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = 501;
    // For menu items this field holds the menu handle instead of a window, which is how the menu's
    // object is found.
    dis.hwndItem = reinterpret_cast<HWND>(menu.m_hMenu);
    dis.itemData = 0x1234;
    parent.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    // The item data is logged in decimal: 0x1234 is 4660.
    EXPECT_EQ(log, (EventLog{"menu measureitem 501", "menu drawitem data 4660"}));

    // A menu without an object is the parent's.
    log.clear();
    HMENU bare = ::CreatePopupMenu();
    // The structure is reused with only the menu changed, so the different outcome is due to the
    // missing object alone.
    dis.hwndItem = reinterpret_cast<HWND>(bare);
    parent.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    EXPECT_EQ(log, EventLog{"parent drawitem"});
    ::DestroyMenu(bare);
}
