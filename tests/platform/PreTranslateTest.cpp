/*
 * Checks which windows see a posted message before it is dispatched, and in what order. A logging
 * window records a probe message twice: once when it is offered for pre-translation and once when
 * it reaches the window's own handler. The tests post the probe, then a marker, and pump until the
 * marker has arrived. The log then shows how far the walk up the parents went and whether dispatch
 * followed.
 */
#include <gtest/gtest.h>
#include "platform/CWinThread.h"
#include "tests/platform/TestSupport.h"

namespace {

// Values from WM_APP upwards are left to applications, so neither message collides with a system
// one.
const UINT kProbe = WM_APP + 1;
const UINT kMarker = WM_APP + 2;

// Logs the probe in PreTranslateMessage and when it is dispatched; eats it when told to.
class Translator : public CWnd {
public:
    Translator(EventLog& log, std::string name, bool eat = false) : m_log(log), m_name(std::move(name)), m_eat(eat) {}

    BOOL PreTranslateMessage(MSG* msg) override
    {
        // FALSE lets other messages through, the marker among them, even in a window that eats the
        // probe.
        if (msg->message != kProbe) return FALSE;
        m_log.push_back(m_name + " pretranslate");
        return m_eat;
    }

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        if (msg == kProbe) {
            m_log.push_back(m_name + " dispatched");
            return TRUE;
        }
        if (msg == kMarker) {
            m_marked = true;
            return TRUE;
        }
        return CWnd::OnWndMsg(msg, wp, lp, result);
    }

    bool m_marked = false;

private:
    EventLog& m_log;
    std::string m_name;
    bool m_eat;
};

// The log is the first member, so it is built before the windows that refer to it and destroyed
// after them.
struct Family {
    EventLog log;
    Translator parent, child, grandchild;
    explicit Family(bool childEats = false)
        : parent(log, "parent"), child(log, "child", childEats), grandchild(log, "grandchild")
    {
        CreateHiddenTopLevel(parent);
        // Creation runs from the outside in, because a child needs the handle of an existing
        // parent.
        child.Create(nullptr, "", WS_CHILD, CRect(0, 0, 100, 100), &parent, 1);
        grandchild.Create(nullptr, "", WS_CHILD, CRect(0, 0, 50, 50), &child, 2);
    }
    // Posts the probe to the grandchild and pumps until the marker behind it arrived.
    bool ProbeGrandchild()
    {
        // Posted messages keep their order, so once the marker is seen the probe has been dealt
        // with. This works for an eaten probe too, which leaves no dispatch to wait for.
        grandchild.PostMessage(kProbe);
        grandchild.PostMessage(kMarker);
        return PumpUntil([&] { return grandchild.m_marked; });
    }
};

} // namespace

TEST(PreTranslate, RunsFromTheTargetUpToTheTopLevelParentThenDispatches)
{
    Family f;
    ASSERT_TRUE(f.ProbeGrandchild());
    EXPECT_EQ(f.log, (EventLog{"grandchild pretranslate", "child pretranslate", "parent pretranslate",
                               "grandchild dispatched"}));
}

TEST(PreTranslate, AWindowThatReturnsTrueEatsTheMessage)
{
    Family f(true);
    ASSERT_TRUE(f.ProbeGrandchild());
    // The child's TRUE ends the walk: the parent is not asked and the grandchild never receives
    // the probe.
    EXPECT_EQ(f.log, (EventLog{"grandchild pretranslate", "child pretranslate"}));
}

TEST(PreTranslate, TheChainStopsAtAnOwnedTopLevelWindow)
{
    EventLog log;
    Translator owner(log, "owner"), popup(log, "popup");
    ASSERT_TRUE(CreateHiddenTopLevel(owner));
    ASSERT_TRUE(popup.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, owner.m_hWnd, nullptr));
    // A walk that simply followed GetParent would therefore go on to the owner, so it has to stop
    // at the popup as a top-level window.
    ASSERT_EQ(::GetParent(popup.m_hWnd), owner.m_hWnd); // the platform reports the owner as parent
    popup.PostMessage(kProbe);
    popup.PostMessage(kMarker);
    ASSERT_TRUE(PumpUntil([&] { return popup.m_marked; }));
    EXPECT_EQ(log, (EventLog{"popup pretranslate", "popup dispatched"}));
}

TEST(PreTranslate, WindowsWithoutObjectsArePassedOver)
{
    EventLog log;
    Translator top(log, "top");
    ASSERT_TRUE(CreateHiddenTopLevel(top));
    // This window has no CWnd in the permanent map. The walk must step over it and continue to its
    // parent, not end there.
    HWND middle = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 50, 50, top.m_hWnd, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    Translator leaf(log, "leaf");
    ASSERT_TRUE(leaf.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, middle, nullptr));
    leaf.PostMessage(kProbe);
    leaf.PostMessage(kMarker);
    ASSERT_TRUE(PumpUntil([&] { return leaf.m_marked; }));
    EXPECT_EQ(log, (EventLog{"leaf pretranslate", "top pretranslate", "leaf dispatched"}));
}
