#include <gtest/gtest.h>
#include "platform/CWnd.h"
#include "tests/platform/TestSupport.h"

namespace {

// Records its life: subclassing, the messages of creation and destruction.
class LifeWnd : public CWnd {
public:
    // The log is kept by reference and must outlive the window object, so the tests declare it
    // first.
    explicit LifeWnd(EventLog& log, bool failCreate = false) : m_log(log), m_failCreate(failCreate) {}

    void PreSubclassWindow() override
    {
        // Logs whether m_hWnd is already set, because an override of this hook may want to use the
        // window.
        m_log.push_back(m_hWnd ? "presubclass with handle" : "presubclass without handle");
        CWnd::PreSubclassWindow();
    }

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        switch (msg) {
        case WM_NCCREATE:
            m_log.push_back("WM_NCCREATE");
            break;
        case WM_CREATE:
            m_log.push_back("WM_CREATE");
            // A result of -1 for WM_CREATE makes the system destroy the window and the creation
            // call return null. Returning TRUE skips the base class, so this result stands.
            if (m_failCreate) {
                *result = -1;
                return TRUE;
            }
            break;
        case WM_SETTEXT:
            m_log.push_back(std::string("WM_SETTEXT ") + reinterpret_cast<LPCSTR>(lp));
            break; // default processing stores the text
        case WM_NCDESTROY:
            // The map is queried before the base call below, because the base handling of this
            // message removes the entry.
            m_log.push_back(FromHandlePermanent(m_hWnd) == this ? "WM_NCDESTROY mapped" : "WM_NCDESTROY unmapped");
            break;
        default:
            break;
        }
        return CWnd::OnWndMsg(msg, wp, lp, result);
    }

    void PostNcDestroy() override { m_log.push_back(m_hWnd ? "postncdestroy attached" : "postncdestroy detached"); }

private:
    EventLog& m_log;
    bool m_failCreate;
};

// Makes a window that no CWnd knows about. Without a parent it has to be a popup, since WS_CHILD
// requires one. The caller must see that it is destroyed.
HWND RawStatic(HWND parent = nullptr)
{
    return ::CreateWindowExA(0, "STATIC", "raw", parent ? WS_CHILD : WS_POPUP, 0, 0, 50, 20, parent, nullptr,
                             ::GetModuleHandleA(nullptr), nullptr);
}

} // namespace

TEST(HandleMap, CreateMapsTheWindowBeforeItsFirstMessage)
{
    EventLog log;
    LifeWnd wnd(log);
    ASSERT_TRUE(CreateHiddenTopLevel(wnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
    // A fatal check, because the lines below index the first three entries.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "presubclass with handle");
    EXPECT_EQ(log[1], "WM_NCCREATE");
    EXPECT_EQ(log[2], "WM_CREATE");
}

TEST(HandleMap, NcDestroyClearsTheMapThenCallsPostNcDestroy)
{
    EventLog log;
    LifeWnd wnd(log);
    ASSERT_TRUE(CreateHiddenTopLevel(wnd));
    // Keeps the handle, as m_hWnd is null after destruction and the map must still be asked about
    // the old value.
    HWND h = wnd.m_hWnd;
    // Drops the creation entries, so the comparison below covers destruction alone.
    log.clear();
    ASSERT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    EXPECT_EQ(log, (EventLog{"WM_NCDESTROY mapped", "postncdestroy detached"}));
}

TEST(HandleMap, FailedCreationKeepsNoWindowAndDoesNotCallPostNcDestroy)
{
    EventLog log;
    LifeWnd wnd(log, true);
    EXPECT_FALSE(CreateHiddenTopLevel(wnd));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // rfind with position 0 matches only at the start, so this rejects any entry beginning with
    // the prefix, attached or detached.
    for (const std::string& e : log) EXPECT_NE(e.rfind("postncdestroy", 0), 0u) << e;
    // The object can be used again.
    LifeWnd again(log);
    EXPECT_TRUE(CreateHiddenTopLevel(again));
}

TEST(HandleMap, UnknownHandlesGetTemporaryObjectsThatNeverDestroyTheWindow)
{
    HWND raw = RawStatic();
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    CWnd* temp = CWnd::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hWnd, raw);
    EXPECT_EQ(CWnd::FromHandle(raw), temp); // one temporary per handle
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    // Deletes the temporary objects, so temp must not be used after this call. The window itself
    // has to survive.
    AfxDeleteTempMaps();
    EXPECT_TRUE(::IsWindow(raw));
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    ::DestroyWindow(raw);
}

TEST(HandleMap, AttachAndDetachWithoutSubclassing)
{
    HWND raw = RawStatic();
    ASSERT_NE(raw, nullptr);
    // Remembers the window procedure, to prove later that attaching only adds a map entry and does
    // not redirect messages.
    WNDPROC proc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(raw, GWLP_WNDPROC));
    {
        // The inner scope ends both objects before the final checks on the raw handle.
        CWnd first, second;
        ASSERT_TRUE(first.Attach(raw));
        EXPECT_EQ(CWnd::FromHandlePermanent(raw), &first);
        EXPECT_FALSE(second.Attach(raw)); // one object per window
        EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(raw, GWLP_WNDPROC)), proc);
        EXPECT_EQ(first.Detach(), raw);
        EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
        // Possible only because Detach released the handle; the same call failed while first held
        // it.
        EXPECT_TRUE(second.Attach(raw));
        EXPECT_TRUE(second.DestroyWindow()); // the map forgets it even without WM_NCDESTROY
        EXPECT_EQ(second.m_hWnd, nullptr);
    }
    EXPECT_FALSE(::IsWindow(raw));
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
}

TEST(HandleMap, SubclassingRunsPreSubclassWindowAndKeepsTheOldProcedure)
{
    HWND raw = RawStatic();
    ASSERT_NE(raw, nullptr);
    WNDPROC proc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(raw, GWLP_WNDPROC));
    EventLog log;
    LifeWnd wnd(log);
    ASSERT_TRUE(wnd.SubclassWindow(raw));
    EXPECT_EQ(log, EventLog{"presubclass with handle"});
    // Unlike Attach, subclassing replaces the procedure, which is how messages reach OnWndMsg.
    EXPECT_NE(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(raw, GWLP_WNDPROC)), proc);

    wnd.SetWindowText("changed");
    EXPECT_EQ(log.back(), "WM_SETTEXT changed");
    EXPECT_EQ(wnd.GetWindowText(), "changed"); // the static's own procedure stored it

    EXPECT_EQ(wnd.UnsubclassWindow(), raw);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(raw, GWLP_WNDPROC)), proc);
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    ::SetWindowTextA(raw, "after");
    // The last entry is still the old one, so the text set after unsubclassing no longer passes
    // through the object.
    EXPECT_EQ(log.back(), "WM_SETTEXT changed");
    ::DestroyWindow(raw);
}

TEST(HandleMap, SubclassDlgItemFindsTheChildById)
{
    CWnd parent;
    ASSERT_TRUE(CreateHiddenTopLevel(parent));
    HWND child = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, parent.m_hWnd,
                                   reinterpret_cast<HMENU>(77), ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    EventLog log;
    LifeWnd wnd(log);
    // No child has the id 78, and the failed attempt must leave the object free for the next call.
    EXPECT_FALSE(wnd.SubclassDlgItem(78, &parent));
    ASSERT_TRUE(wnd.SubclassDlgItem(77, &parent));
    EXPECT_EQ(wnd.m_hWnd, child);
    EXPECT_EQ(parent.GetDlgItem(77), &wnd);
    // Destroying the parent destroys the child, which leaves the map on its WM_NCDESTROY.
    parent.DestroyWindow();
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(log.back(), "postncdestroy detached");
}

TEST(HandleMap, DestructorDestroysAnAttachedWindow)
{
    HWND h = nullptr;
    {
        // DestroyWindow is not called in this scope, so the destructor alone has to remove the
        // window and its map entry.
        CWnd wnd;
        ASSERT_TRUE(CreateHiddenTopLevel(wnd));
        h = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

TEST(HandleMap, WindowTextIsCodePage936)
{
    CWnd wnd;
    ASSERT_TRUE(CreateHiddenTopLevel(wnd));
    wnd.SetWindowText("游戏");
    EXPECT_EQ(wnd.GetWindowText(), "游戏");
    // The length counts bytes: two characters of two bytes each make 4.
    EXPECT_EQ(wnd.GetWindowTextLength(), 4);
    wchar_t wide[8] = {};
    ::GetWindowTextW(wnd.m_hWnd, wide, 8);
    // Reading through the wide call shows that the system took the bytes as two characters, not as
    // four single-byte ones.
    EXPECT_EQ(std::wstring(wide), L"\u6E38\u620F");
}
