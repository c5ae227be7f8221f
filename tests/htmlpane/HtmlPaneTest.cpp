#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/controls/PngWriter.h"
#include "framework/CGameHtmlPane.h"
#include "framework/DialogHost.h"
#include "framework/UrlShell.h"
#include "framework/UrlParts.h"
#include "tests/platform/TestSupport.h"
#include "tests/urlnav/AllowListFiles.h"

namespace {

using urlnavtest::AllowListFiles;

constexpr int32_t kUserId = 501;
constexpr char kSignature[] = "uid=501&sign=5e6f";

// What the stand-in browser was asked to do and what became of it.
struct BrowserLog {
    std::vector<std::string> calls;     // Navigate, in order
    std::vector<std::string> navigated; // went there
    std::vector<std::string> cancelled; // stopped before going
};

BSTR MakeBstr(const std::string& text)
{
    // The explicit length keeps the terminator out of n; SysAllocStringLen adds its own. Empty
    // text gives n = 0, so the second conversion is skipped and the result is an empty string
    // rather than a null pointer.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    BSTR out = ::SysAllocStringLen(nullptr, static_cast<UINT>(n));
    if (out && n) ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out, n);
    return out;
}

// A browser that shows nothing: it asks the view before every navigation, as
// the real control does, and goes there unless the view cancels.
class StandInBrowser : public IHtmlBrowser {
public:
    explicit StandInBrowser(BrowserLog& log) : m_log(log) {}
    ~StandInBrowser() override { Close(); }

    HRESULT Create(HWND, const RECT&, IHtmlBrowserEvents* events) override
    {
        m_events = events;
        return S_OK;
    }
    void Close() override { m_events = nullptr; }
    void SetRect(const RECT&) override {}
    HRESULT Navigate(BSTR url, VARIANT* flags, VARIANT* frame, VARIANT* post, VARIANT* headers) override
    {
        VARIANT address = CHtmlView::TextVariant(url);
        // Logged before the view is asked, so an address that is then cancelled still appears in
        // calls. Click leaves calls alone, which separates the pane's own navigations from the
        // user's.
        m_log.calls.push_back(CHtmlView::VariantText(&address));
        Ask(&address, flags, frame, post, headers);
        return S_OK;
    }
    IWebBrowser2* GetWebBrowser() override { return nullptr; }

    // The user clicks a link of the page.
    void Click(const std::string& url)
    {
        VARIANT address = CHtmlView::TextVariant(MakeBstr(url));
        VARIANT empty;
        ::VariantInit(&empty);
        VARIANT flags = CHtmlView::LongVariant(0);
        Ask(&address, &flags, &empty, &empty, &empty);
        ::VariantClear(&address);
    }

private:
    void Ask(VARIANT* url, VARIANT* flags, VARIANT* frame, VARIANT* post, VARIANT* headers)
    {
        // Before Create and after Close there is no view to ask, so nothing is logged as navigated
        // or cancelled.
        if (!m_events) return;
        VARIANT_BOOL cancel = VARIANT_FALSE;
        m_events->OnBrowserBeforeNavigate2(nullptr, url, flags, frame, post, headers, &cancel);
        (cancel == VARIANT_FALSE ? m_log.navigated : m_log.cancelled).push_back(CHtmlView::VariantText(url));
    }

    BrowserLog& m_log;
    IHtmlBrowserEvents* m_events = nullptr;
};

class HtmlPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.WriteList({"q.r", "w.r"});
        // Hidden, so that parallel tests on one display cannot disturb each other.
        ASSERT_TRUE(host.CreateEx(0, nullptr, "web pane", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 300, 200, nullptr,
                                  nullptr));
        // The factory has to be set before Create, so that the pane gets its browser from it.
        pane.SetBrowserFactory([this] {
            auto made = std::make_unique<StandInBrowser>(log);
            // Keeps a plain pointer for the tests before ownership moves to the pane; it is good
            // only as long as the pane keeps its browser.
            browser = made.get();
            return std::unique_ptr<IHtmlBrowser>(std::move(made));
        });
        ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(11, 11, 289, 189), &host,
                                101));
        pane.SetAllowListFile(files.ListPath());
        pane.SetAllowListKeyFile(files.KeyPath());
        opener.SetAllowListFile(files.ListPath());
        opener.SetAllowListKeyFile(files.KeyPath());
        pane.SetUrlOpener(&opener);
        pane.SetUserIdSource([] { return kUserId; });
        pane.SetHallPost([this](UINT message, WPARAM wp, LPARAM lp) {
            hall.push_back({message, wp, lp});
            return TRUE;
        });
        // Signs whatever it is given, so an address without a signature means the opener decided
        // against signing it.
        opener.SetSignFunction([](const std::string& url) { return AppendQueryString(url, kSignature); });
        opener.SetShellFunction([this](const std::string& url) {
            shell.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        // One test destroys the pane itself, and then there is no window left to destroy here.
        if (pane.m_hWnd) pane.DestroyWindow();
        host.DestroyWindow();
    }

    // Clicks a link and lets the pane's own messages run.
    void ClickAndRun(const std::string& url)
    {
        browser->Click(url);
        // A click that queued nothing meets this condition at once. PumpPending then handles
        // messages still waiting after the count has reached zero.
        EXPECT_TRUE(PumpUntil([this] { return pane.DeferredCount() == 0; }, 3000));
        PumpPending();
    }
    void Forget()
    {
        // Assigns into the existing object, because the browser holds a reference to log.
        log = BrowserLog();
        shell.clear();
        hall.clear();
    }

    struct HallPost {
        UINT message;
        WPARAM wp;
        LPARAM lp;
        bool operator==(const HallPost& o) const { return message == o.message && wp == o.wp && lp == o.lp; }
    };

    // Members are destroyed in reverse order, so files and opener outlive the pane, which was
    // given the opener's address.
    AllowListFiles files;
    CUrlOpener opener;
    CWnd host;
    CGameHtmlPane pane;
    StandInBrowser* browser = nullptr;
    BrowserLog log;
    std::vector<std::string> shell;
    std::vector<HallPost> hall;
};

TEST_F(HtmlPane, AnOldSchemeClickShowsTheSignedHttpAddressOfAListedHostInThePane)
{
    ASSERT_NE(browser, nullptr);
    browser->Click("qvxold://w.q.r/bank?page=2");
    // Stopped at once; the pane goes there later, outside the browser's event.
    EXPECT_EQ(log.cancelled, std::vector<std::string>{"qvxold://w.q.r/bank?page=2"});
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(pane.DeferredCount(), 1u);
    ASSERT_TRUE(PumpUntil([this] { return pane.DeferredCount() == 0; }, 3000));
    // The list holds q.r and w.r; w.q.r counts as listed because it lies under q.r. The address
    // already has a query, so the signature is joined with '&'.
    const std::string signedUrl = std::string("http://w.q.r/bank?page=2&") + kSignature;
    EXPECT_EQ(log.calls, std::vector<std::string>{signedUrl});
    // That navigation is asked about again, as an ordinary http address.
    EXPECT_EQ(log.navigated, std::vector<std::string>{signedUrl});
    EXPECT_TRUE(shell.empty());
}

TEST_F(HtmlPane, AnOldSchemeClickToAnUnlistedHostCarriesNoSignature)
{
    // Without the filter: shown, unsigned.
    ClickAndRun("qvxold://evil.example/steal");
    EXPECT_EQ(log.calls, std::vector<std::string>{"http://evil.example/steal"});
    EXPECT_EQ(log.navigated, std::vector<std::string>{"http://evil.example/steal"});
    // With the filter on: not shown at all.
    Forget();
    pane.EnableFilter(TRUE);
    ClickAndRun("qvxold://evil.example/steal");
    // The pane still calls Navigate; the filter stops the address in the second before-navigate
    // event. So calls holds the http address, while cancelled holds the click first and then that
    // address.
    EXPECT_EQ(log.calls, std::vector<std::string>{"http://evil.example/steal"});
    EXPECT_TRUE(log.navigated.empty());
    EXPECT_EQ(log.cancelled,
              (std::vector<std::string>{"qvxold://evil.example/steal", "http://evil.example/steal"}));
    // Addresses that are no web address are never handed on.
    for (const char* url : {"qvxold:javascript:alert(1)", "qvxold:file:///c:/x.exe", "qvxold://q.r@evil.example/"}) {
        // A script, a local file, and a listed name in the user part of an address whose real host
        // is evil.example.
        SCOPED_TRACE(url);
        Forget();
        ClickAndRun(url);
        // Navigate logs even cancelled addresses, so an empty list shows that the pane stopped
        // before calling it, and not that the filter, still on here, caught the address.
        EXPECT_TRUE(log.calls.empty());
    }
    EXPECT_TRUE(shell.empty());
}

TEST_F(HtmlPane, ANewSchemeClickOpensTheSignedAddressInTheBrowserThroughTheShellFunction)
{
    ClickAndRun("QVXNEW://Q.R/Shop");
    // Scheme and host are matched without regard to case: Q.R counts as the listed q.r, while the
    // address keeps its spelling. There is no query yet, so the signature starts with '?'.
    EXPECT_EQ(shell, std::vector<std::string>{std::string("http://Q.R/Shop?") + kSignature});
    ClickAndRun("qvxnew://other.example/");
    // The log was not cleared, so this is the second entry: an unlisted host is opened too, but
    // unsigned.
    EXPECT_EQ(shell.back(), "http://other.example/");
    EXPECT_TRUE(log.calls.empty()); // the pane itself stays where it is
}

TEST_F(HtmlPane, ApplicationAddressesAskTheHallWithTheUsersId)
{
    browser->Click("qvxapp://changeclothing/");
    browser->Click("QVXAPP://BECOMEMEMBER/");
    browser->Click("qvxapp://memberclose/");
    // No pumping is needed, since the posts are made during the click. The first two addresses
    // give 33519 and 33520 with user 501 as wParam; memberclose is cancelled like them but asks
    // the hall nothing.
    EXPECT_EQ(hall, (std::vector<HallPost>{{WM_USER + 33519, kUserId, 0}, {WM_USER + 33520, kUserId, 0}}));
    EXPECT_EQ(log.cancelled.size(), 3u);
    EXPECT_EQ(pane.DeferredCount(), 0u);
    // Without its closing '/' the address is an ordinary one for the filter.
    browser->Click("qvxapp://changeclothing");
    EXPECT_EQ(log.navigated, std::vector<std::string>{"qvxapp://changeclothing"});
    pane.EnableFilter(TRUE);
    browser->Click("qvxapp://changeclothing");
    EXPECT_EQ(log.cancelled.back(), "qvxapp://changeclothing");
    EXPECT_EQ(hall.size(), 2u);
}

TEST_F(HtmlPane, TheDeferredMessageRunsOnlyWhatThePanePostedAndWhatWaitsGoesWithTheWindow)
{
    // A message from elsewhere with any value is ignored.
    EXPECT_EQ(pane.SendMessage(WM_USER + 33209, 0x1234, 0), 0);
    EXPECT_EQ(pane.SendMessage(WM_USER + 33209, 0, 0), 0);
    browser->Click("qvxold://q.r/a");
    browser->Click("qvxold://q.r/b");
    EXPECT_EQ(pane.DeferredCount(), 2u);
    ASSERT_TRUE(PumpUntil([this] { return pane.DeferredCount() == 0; }, 3000));
    // Both clicks wait together and run in the order they were made.
    EXPECT_EQ(log.calls, (std::vector<std::string>{std::string("http://q.r/a?") + kSignature,
                                                   std::string("http://q.r/b?") + kSignature}));
    // Posted, then the window goes before the message runs: freed with it.
    browser->Click("qvxnew://q.r/late");
    EXPECT_EQ(pane.DeferredCount(), 1u);
    // Destroying the window has to empty the queue itself, without waiting for the posted message.
    // The pumping afterwards shows that nothing runs late.
    pane.DestroyWindow();
    EXPECT_EQ(pane.DeferredCount(), 0u);
    PumpPending();
    EXPECT_TRUE(shell.empty());
}

TEST_F(HtmlPane, AScreenshotOfThePane)
{
    CRect client;
    host.GetClientRect(&client);
    // A popup without border or caption has a client area as large as its window, so host
    // coordinates serve as canvas coordinates.
    ASSERT_EQ(client, CRect(0, 0, 300, 200));
    const COLORREF back = RGB(236, 236, 236);
    const COLORREF frame = RGB(96, 96, 96);
    Canvas canvas(client.Width(), client.Height(), back);
    // The owner's frame around the pane, then the pane's own picture where it sits.
    CRect place;
    // These are screen coordinates. A RECT is two POINTs, so mapping 2 points converts both
    // corners to host coordinates, which gives back the 11, 11, 289, 189 of SetUp.
    pane.GetWindowRect(&place);
    ::MapWindowPoints(nullptr, host.m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    CRect border = place;
    border.InflateRect(1, 1);
    canvas.dc.FillSolidRect(border.left, border.top, border.Width(), border.Height(), frame);
    // The origin moves so that the pane's 0, 0 lands at the corner of place, and the clip
    // rectangle, given in the moved coordinates, confines drawing to 278 x 178 pixels. RestoreDC
    // undoes both.
    const int saved = ::SaveDC(canvas.dc);
    ::SetViewportOrgEx(canvas.dc, place.left, place.top, nullptr);
    ::IntersectClipRect(canvas.dc, 0, 0, place.Width(), place.Height());
    // WM_PRINT makes the pane draw into the given context, so the picture does not depend on the
    // hidden host being on screen.
    pane.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(canvas.dc.m_hDC), PRF_ERASEBKGND | PRF_CLIENT);
    ::RestoreDC(canvas.dc, saved);

    // The blank page fills the pane, and nothing beyond it: the stand-in browser draws nothing.
    const COLORREF page = ::GetSysColor(COLOR_WINDOW);
    // The first count covers the pane and the second the whole canvas; equal totals mean that no
    // page pixel lies outside. This needs a window colour that differs from both greys.
    EXPECT_EQ(canvas.Count(page, place), place.Width() * place.Height());
    EXPECT_EQ(canvas.Count(page), place.Width() * place.Height());
    // The border is 280 x 180, so its outline is 2 * (280 + 180) - 4 = 916 pixels; the 4 corners
    // would otherwise count twice.
    EXPECT_EQ(canvas.Count(frame), 2 * (border.Width() + border.Height()) - 4);

    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file(path);
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the bare file name
    // is used and the picture goes to the current directory.
    file = file.substr(0, file.find_last_of("\\/") + 1) + "htmlpane_screenshot.png";
    ASSERT_TRUE(WritePngFile(file, canvas.Width(), canvas.Height(), canvas.Bits()));
    std::printf("screenshot: %s\n", file.c_str());
}

} // namespace

namespace {

// The application side, with a dialog host that only notes the shell's calls.
class NotedHost : public IDialogHost {
public:
    struct Call {
        std::string verb, file, parameters;
        int show;
        bool operator==(const Call& o) const
        {
            return verb == o.verb && file == o.file && parameters == o.parameters && show == o.show;
        }
    };
    std::vector<Call> calls;
    // ShellExecute reports success with a value above 32, so 42 means the call worked.
    INT_PTR answer = 42;

    std::string AddHallSign(const std::string& url, bool sign) override
    {
        return sign ? AppendQueryString(url, "uid=7&sign=host") : url;
    }
    INT_PTR ShellExecute(const char* verb, const char* file, const char* parameters, int show) override
    {
        // Null arguments are noted as empty text, so an expected "" matches both.
        calls.push_back({verb ? verb : "", file ? file : "", parameters ? parameters : "", show});
        const INT_PTR given = answer;
        // Back to success after each call, so a failure set by a test affects just the next one.
        answer = 42;
        return given;
    }
};

class InstalledHost {
public:
    // Declare this after the host it installs, so that the pointer is withdrawn before the host is
    // destroyed.
    explicit InstalledHost(IDialogHost& host) { SetDialogHost(&host); }
    ~InstalledHost() { SetDialogHost(nullptr); }
};

} // namespace

TEST(ApplicationUrlFunctions, TheShellGetsTheCheckedAddressQuotedAndTheSignatureComesFromTheHost)
{
    NotedHost host;
    InstalledHost installed(host);
    using Call = NotedHost::Call;
    EXPECT_TRUE(ShellOpenWebUrl("http://q.r/a?b=1&c=2"));
    EXPECT_EQ(host.calls, (std::vector<Call>{{"", "iexplore", "\"http://q.r/a?b=1&c=2\"", SW_SHOWNORMAL}}));
    // When the browser cannot be run, the shell opens the address itself.
    host.calls.clear();
    // The iexplore call gets 2 and counts as failed; the answer is then 42 again, so the second
    // call succeeds and the function returns true.
    host.answer = 2;
    EXPECT_TRUE(ShellOpenWebUrl("http://q.r/a"));
    EXPECT_EQ(host.calls, (std::vector<Call>{{"", "iexplore", "\"http://q.r/a\"", SW_SHOWNORMAL},
                                             {"open", "http://q.r/a", "", SW_SHOWNORMAL}}));
    host.calls.clear();
    // The quote would end the quoted argument and turn -x into a separate one, so the address is
    // refused before any shell call.
    EXPECT_FALSE(ShellOpenWebUrl("http://q.r/\" -x"));
    EXPECT_TRUE(host.calls.empty());

    AllowListFiles files;
    files.WriteList({"q.r"});
    CUrlOpener opener;
    opener.SetAllowListFile(files.ListPath());
    opener.SetAllowListKeyFile(files.KeyPath());
    // Connects the opener to the installed host: the signature expected below is the one
    // AddHallSign appends.
    UseApplicationUrlFunctions(opener);
    EXPECT_TRUE(opener.OpenInBrowser("http://q.r/x", true));
    EXPECT_TRUE(opener.OpenInBrowser("http://evil.example/x", true));
    EXPECT_FALSE(opener.OpenInBrowser("file:///c:/windows/system32/calc.exe", true));
    EXPECT_EQ(host.calls, (std::vector<Call>{{"", "iexplore", "\"http://q.r/x?uid=7&sign=host\"", SW_SHOWNORMAL},
                                             {"", "iexplore", "\"http://evil.example/x\"", SW_SHOWNORMAL}}));
}

TEST(ApplicationUrlFunctions, APaneWithoutItsOwnOpenerUsesTheApplications)
{
    CGameHtmlPane pane;
    // Comparing addresses shows that the pane refers to the shared opener itself and not to a
    // copy.
    EXPECT_EQ(&pane.GetUrlOpener(), &GetApplicationUrlOpener());
    CUrlOpener own;
    pane.SetUrlOpener(&own);
    EXPECT_EQ(&pane.GetUrlOpener(), &own);
}
