/*
 * Drives the HTML view and its dialog control against a fake browser that records what it is asked
 * to do, so filtering, argument passing and window lifetime can be checked without loading a page.
 * NavigatePost ends in FakeBrowser::Navigate, which logs the arguments and raises the
 * before-navigate event back into the view; the view's answer decides whether the address lands in
 * navigated or cancelled. The fixture holds the log, the parent window and a scratch folder with
 * the encrypted host list and its key. The factory must be set before Create, because the browser
 * is made during creation. The last test sets no factory and runs on the platform's control.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "controls/CFixHtmlView.h"
#include "controls/CHtmlCtrl.h"
#include "transport/AesCipher.h"
#include "transport/Platform.h"
#include "transport/Utilities.h"
#include "tests/richtext/RichTextSupport.h"

namespace {

// What a stand-in browser saw: its life, its places and every navigation.
struct BrowserLog {
    // A failing value makes Create return before it counts, stores a rectangle or keeps the events
    // pointer, so the log stays as if no browser had been made.
    HRESULT createResult = S_OK;
    int created = 0;
    int closed = 0;
    HWND parent = nullptr;
    // Starts with the rectangle given to Create and grows with each SetRect, so front() is the
    // first place and back() the current one.
    std::vector<RECT> rects;

    // Types are logged beside values so that a test can tell an empty string (VT_BSTR with no
    // text) from an argument of another type.
    struct Call {
        std::string url;
        VARTYPE flagsType = VT_EMPTY;
        LONG flags = -1;
        VARTYPE frameType = VT_EMPTY;
        std::string frame;
        VARTYPE headersType = VT_EMPTY;
        std::string headers;
        VARTYPE postType = VT_EMPTY;
        UINT postDims = 0;
        std::vector<BYTE> post;
    };
    std::vector<Call> calls;
    std::vector<std::string> navigated; // went there
    std::vector<std::string> cancelled; // stopped before going
};

// Copies out the bytes of dimension 1. Its bounds are inclusive, so bounds 0 and 2 mean 2 - 0 + 1
// = 3 bytes.
std::vector<BYTE> ArrayBytes(SAFEARRAY* array)
{
    // These starting bounds describe an empty array: if the bound calls fail and leave them alone,
    // the result is an empty vector.
    LONG lower = 0, upper = -1;
    ::SafeArrayGetLBound(array, 1, &lower);
    ::SafeArrayGetUBound(array, 1, &upper);
    void* data = nullptr;
    std::vector<BYTE> out;
    // Access locks the array, and the lock must be given back by the matching unaccess call. An
    // empty array is never locked.
    if (upper >= lower && SUCCEEDED(::SafeArrayAccessData(array, &data))) {
        out.assign(static_cast<BYTE*>(data), static_cast<BYTE*>(data) + (upper - lower + 1));
        ::SafeArrayUnaccessData(array);
    }
    return out;
}

// A browser that shows nothing: it asks before every navigation, with the
// arguments by reference as the real control passes them, and goes there
// unless the view cancels.
class FakeBrowser : public IHtmlBrowser {
public:
    // The log is held by reference and must outlive the browser, whose destructor may still write
    // to it.
    explicit FakeBrowser(BrowserLog& log) : m_log(log) {}
    ~FakeBrowser() override { Close(); }

    // The events pointer is borrowed from the view. While it is set the browser counts as open,
    // which is what Close and Go test.
    HRESULT Create(HWND parent, const RECT& rect, IHtmlBrowserEvents* events) override
    {
        if (FAILED(m_log.createResult)) return m_log.createResult;
        ++m_log.created;
        m_log.parent = parent;
        m_log.rects.push_back(rect);
        m_events = events;
        return S_OK;
    }
    // Can be called repeatedly: clearing the pointer makes a later call return at once. An
    // explicit Close followed by the destructor's therefore raises the count by one, not two.
    void Close() override
    {
        if (!m_events) return;
        m_events = nullptr;
        ++m_log.closed;
    }
    void SetRect(const RECT& rect) override { m_log.rects.push_back(rect); }
    // Logs the call before raising the event, so the record shows what the view passed in even if
    // its handler then cancels. A cancelled navigation still returns S_OK.
    HRESULT Navigate(BSTR url, VARIANT* flags, VARIANT* frame, VARIANT* post, VARIANT* headers) override
    {
        BrowserLog::Call call;
        // The string came in from the caller, so no VariantClear follows here, unlike in Follow,
        // which allocates its own.
        VARIANT urlValue = CHtmlView::TextVariant(url);
        call.url = CHtmlView::VariantText(&urlValue);
        call.flagsType = flags->vt;
        // lVal is one member of a union and has meaning here for VT_I4 alone; another type is
        // logged as -1, a value that no test passes.
        call.flags = flags->vt == VT_I4 ? flags->lVal : -1;
        call.frameType = frame->vt;
        call.frame = CHtmlView::VariantText(frame);
        call.headersType = headers->vt;
        call.headers = CHtmlView::VariantText(headers);
        call.postType = post->vt;
        // parray may be read just for this exact type. The dimension count is logged too, because
        // ArrayBytes looks at dimension 1 only.
        if (post->vt == (VT_ARRAY | VT_UI1)) {
            call.postDims = ::SafeArrayGetDim(post->parray);
            call.post = ArrayBytes(post->parray);
        }
        m_log.calls.push_back(call);
        Go(&urlValue, flags, frame, post, headers);
        return S_OK;
    }
    IWebBrowser2* GetWebBrowser() override { return nullptr; }

    // A link followed inside a page.
    void Follow(const std::string& url)
    {
        VARIANT urlValue = CHtmlView::TextVariant(Bstr(url));
        // One empty variant serves as frame, post data and headers. Since Follow goes straight to
        // the event, calls does not grow, just navigated or cancelled.
        VARIANT empty;
        ::VariantInit(&empty);
        VARIANT flags = CHtmlView::LongVariant(0);
        Go(&urlValue, &flags, &empty, &empty, &empty);
        ::VariantClear(&urlValue);
    }

private:
    // The caller owns the returned string; Follow frees it through VariantClear.
    static BSTR Bstr(const std::string& text)
    {
        const std::wstring wide = Wide(text);
        return ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    }
    // Points at the given variant without owning it, so the value must live until the event
    // returns. The wrapper itself needs no clearing.
    static VARIANT ByRef(VARIANT* value)
    {
        VARIANT ref;
        ::VariantInit(&ref);
        ref.vt = VT_BYREF | VT_VARIANT;
        ref.pvarVal = value;
        return ref;
    }
    // Before a successful Create and after Close there is nobody to ask, so neither list grows.
    void Go(VARIANT* url, VARIANT* flags, VARIANT* frame, VARIANT* post, VARIANT* headers)
    {
        if (!m_events) return;
        VARIANT a = ByRef(url), b = ByRef(flags), c = ByRef(frame), d = ByRef(post), e = ByRef(headers);
        // Starting at false means that a handler which leaves the flag alone lets the navigation
        // go; a nonzero value counts as cancelled.
        VARIANT_BOOL cancel = VARIANT_FALSE;
        m_events->OnBrowserBeforeNavigate2(nullptr, &a, &b, &c, &d, &e, &cancel);
        const std::string address = CHtmlView::VariantText(url);
        (cancel == VARIANT_FALSE ? m_log.navigated : m_log.cancelled).push_back(address);
    }

    BrowserLog& m_log;
    IHtmlBrowserEvents* m_events = nullptr;
};

// The returned factory keeps a reference to the log and the raw address of made, so both must live
// as long as it may be called. The pointer written through made is not an owner and dangles once
// the view releases the browser.
CHtmlView::BrowserFactory FakeFactory(BrowserLog& log, FakeBrowser** made = nullptr)
{
    return [&log, made] {
        auto browser = std::make_unique<FakeBrowser>(log);
        if (made) *made = browser.get();
        return std::unique_ptr<IHtmlBrowser>(std::move(browser));
    };
}

// A view that notes what reached the view's own handling and its end.
class NotedView : public CFixHtmlView {
public:
    // The flag must outlive the view, since it is written from the destructor. That lets a test
    // learn of the deletion without touching the deleted object.
    explicit NotedView(bool* deleted = nullptr) : m_deleted(deleted) {}
    ~NotedView() override
    {
        if (m_deleted) *m_deleted = true;
    }
    struct Seen {
        std::string url;
        DWORD flags;
        std::string frame;
        std::vector<BYTE> post;
        std::string headers;
    };
    std::vector<Seen> seen;

    // Notes the arguments before the base class judges them, so seen also holds addresses that are
    // then refused. The post data is copied first because the base receives it by non-const
    // reference.
    void OnBeforeNavigate2(LPCSTR url, DWORD flags, LPCSTR frame, std::vector<BYTE>& post, LPCSTR headers,
                           BOOL* cancel) override
    {
        seen.push_back(Seen{url, flags, frame, post, headers});
        CFixHtmlView::OnBeforeNavigate2(url, flags, frame, post, headers, cancel);
    }

private:
    bool* m_deleted;
};

using Bytes = std::vector<uint8_t>;

// The list file and its key file, written by the test with its own key.
class AllowListFolder {
public:
    // Makes a new key for each folder and stores it as hex text, two digits per byte. WriteList
    // encrypts with the same bytes from memory, so file and list match.
    AllowListFolder()
    {
        m_key.resize(kAllowListKeyBytes);
        if (!FillRandomBytes(m_key.data(), m_key.size())) {
            std::random_device device;
            for (auto& b : m_key) b = static_cast<uint8_t>(device());
        }
        std::string hex;
        BytesToHex(m_key.data(), m_key.size(), hex);
        WriteFileBytes(KeyPath(), Bytes(hex.begin(), hex.end()));
    }
    std::string ListPath() const { return (m_folder.Path() / "advert.dat").string(); }
    std::string KeyPath() const { return (m_folder.Path() / "allowlist.key").string(); }

    // Encrypts each host as a record of its own and replaces the whole list file. The extra bytes
    // form a tail too short to be a record when fewer than kAllowListRecordBytes are asked for.
    void WriteList(const std::vector<std::string>& hosts, size_t extraBytes = 0) const
    {
        CAesCipher aes;
        EXPECT_TRUE(aes.SetKey(m_key.data(), kAllowListKeyBits));
        Bytes file;
        for (const auto& host : hosts) {
            // Zero filling pads a short host to the full record; a host longer than the record is
            // cut by the copy below.
            uint8_t plain[kAllowListRecordBytes] = {};
            std::copy_n(host.begin(), std::min(host.size(), sizeof plain), plain);
            // The cipher's output may need more room than the record, so the buffer follows
            // EcbOutputLength, while just the first kAllowListRecordBytes go into the file.
            uint8_t out[CAesCipher::EcbOutputLength(kAllowListRecordBytes)];
            EXPECT_TRUE(aes.EncryptEcb(plain, sizeof plain, out));
            file.insert(file.end(), out, out + kAllowListRecordBytes);
        }
        file.resize(file.size() + extraBytes, 0x5A);
        WriteFileBytes(ListPath(), file);
    }
    // Removing a file that does not exist is no error, so a test may call this before it has
    // written a list.
    void Remove() const { std::filesystem::remove(ListPath()); }

private:
    ScratchFolder m_folder;
    Bytes m_key;
};

class HtmlView : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running without a parent window.
    void SetUp() override { ASSERT_TRUE(CreateHiddenTopLevel(parent)); }

    // A view over the parent's client area with a stand-in browser; it deletes
    // itself with its window.
    NotedView* MakeView(bool* deleted = nullptr)
    {
        auto* view = new NotedView(deleted);
        view->SetBrowserFactory(FakeFactory(browser, &fake));
        if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 77)) {
            // After a failed Create no window remains to delete the view, so it is still owned
            // here.
            delete view;
            return nullptr;
        }
        view->SetAllowListFile(files.ListPath());
        view->SetAllowListKeyFile(files.KeyPath());
        return view;
    }

    CWnd parent;
    // Declared after parent and therefore destroyed before it. A view must be gone before the test
    // returns, or its browser would log its closing into a destroyed object.
    BrowserLog browser;
    // Set by the factory and owned by the view; valid until the view's window is destroyed.
    FakeBrowser* fake = nullptr;
    AllowListFolder files;
};

} // namespace

TEST_F(HtmlView, TheBrowserFillsTheViewAndGoesBeforeIt)
{
    bool deleted = false;
    NotedView* view = MakeView(&deleted);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(browser.created, 1);
    EXPECT_EQ(browser.parent, view->m_hWnd);
    ASSERT_FALSE(browser.rects.empty());
    EXPECT_EQ(CRect(browser.rects.back()), CRect(0, 0, 300, 200));
    // Moving the window delivers its size message before the call returns, so the new rectangle
    // can be read at once.
    view->MoveWindow(0, 0, 180, 90);
    EXPECT_EQ(CRect(browser.rects.back()), CRect(0, 0, 180, 90));
    EXPECT_EQ(view->GetBrowserApp(), nullptr); // a stand-in has no control

    // The view pointer is dangling after this; what follows reads just the log and the flag.
    view->DestroyWindow();
    EXPECT_EQ(browser.closed, 1);
    EXPECT_TRUE(deleted); // a view goes with its window
}

TEST_F(HtmlView, ABrowserThatCannotBeMadeLeavesNoViewWindow)
{
    browser.createResult = E_FAIL;
    // On the stack on purpose: a view whose creation fails must not delete itself, or this object
    // would be destroyed twice.
    NotedView view;
    view.SetBrowserFactory(FakeFactory(browser));
    EXPECT_FALSE(view.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 50, 50), &parent, 78));
    EXPECT_EQ(view.m_hWnd, nullptr);
    EXPECT_EQ(::GetDlgItem(parent.m_hWnd, 78), nullptr);
}

TEST_F(HtmlView, WithTheFilterOffEveryAddressIsNavigatedTo)
{
    NotedView* view = MakeView();
    ASSERT_NE(view, nullptr);
    // With no list file at all, the addresses can go through only because the filter is off.
    files.Remove();
    EXPECT_FALSE(view->IsFilterOn());
    const std::vector<std::string> urls = {"http://x.r/", "https://q.r/", "about:blank", "http://", "ftp://a.b/"};
    for (const auto& url : urls) view->NavigatePost(url.c_str());
    EXPECT_EQ(browser.navigated, urls);
    EXPECT_TRUE(browser.cancelled.empty());
    view->DestroyWindow();
}

TEST_F(HtmlView, WithTheFilterOnOnlyListedHostsAreNavigatedTo)
{
    NotedView* view = MakeView();
    ASSERT_NE(view, nullptr);
    files.WriteList({"mail.q.r", "q.r", "port.r:8080"});
    view->EnableFilter(TRUE);
    struct Case {
        const char* url;
        bool goes;
    };
    // A host passes if it is listed as it stands, without its first label, or by its last two
    // labels. For a.b.q.r those are a.b.q.r, b.q.r and q.r, and the last is listed. For x.r they
    // are x.r, r and x.r, and none is.
    const Case cases[] = {
        {"http://w.q.r/news/index.htm", true},      // without its first label
        {"http://a.b.q.r/", true},                  // its last two labels
        {"http://q.r", true},                       // exactly
        {"http://mail.q.r/inbox", true},
        {"http://x.r/", false},
        {"HTTP://W.Q.R/INDEX.HTM", true},           // capitals, scheme included
        {"https://q.r/", true},                     // https is judged by its host too
        {"http://javascript:80/x", false},          // a host, not a script
        {"http://javascript:8080.evil/x", false},
        {"http://", false},                         // an empty host
        {"javascript:void(0)", true},
        {"about:blank", false},                     // no '.'
        {"http://q.r:8080/", false},                // a port is part of the host
        {"http://port.r:8080/a", true},
        {"http://port.r/a", false},
        // Nothing after the real host passes for it.
        {"http://evil.example?.q.r/", false},
        {"http://evil.example?x=.q.r", false},
        {"http://evil.example#.q.r", false},
        {"http://evil.example\\.q.r/", false},
        {"http://q.r@evil.example/", false},
        {"http://w.q.r\x01.evil/", false},
        {"http://evil.example/.q.r", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Emptied per case so that the sizes below count this address alone.
        browser.navigated.clear();
        browser.cancelled.clear();
        view->NavigatePost(c.url);
        EXPECT_EQ(browser.navigated.size(), c.goes ? 1u : 0u);
        EXPECT_EQ(browser.cancelled.size(), c.goes ? 0u : 1u);
        // The direct question must give the same answer as the navigation did.
        EXPECT_EQ(view->IsUrlAllowed(c.url), c.goes ? TRUE : FALSE);
    }
    // A link followed inside a page is asked about in the same way.
    browser.navigated.clear();
    browser.cancelled.clear();
    fake->Follow("http://x.r/ad");
    fake->Follow("http://w.q.r/ad");
    EXPECT_EQ(browser.cancelled, std::vector<std::string>{"http://x.r/ad"});
    EXPECT_EQ(browser.navigated, std::vector<std::string>{"http://w.q.r/ad"});
    view->DestroyWindow();
}

// One view serves the whole test while the files change under it, so an answer kept from an
// earlier read would show up as a failure.
TEST_F(HtmlView, TheListIsReadForEveryAddressFromFilesOfAnySize)
{
    NotedView* view = MakeView();
    ASSERT_NE(view, nullptr);
    view->EnableFilter(TRUE);

    // Missing: nothing but javascript: goes; the list handed in stays as it was.
    files.Remove();
    std::vector<std::string> list = {"kept"};
    EXPECT_EQ(view->LoadAllowList(list), 0);
    EXPECT_EQ(list, std::vector<std::string>{"kept"});
    EXPECT_FALSE(view->IsUrlAllowed("http://q.r/"));
    EXPECT_TRUE(view->IsUrlAllowed("javascript:alert(1)"));

    // 130 bytes: two records and a tail that is not read.
    files.WriteList({"Mail.Q.R", "q.r"}, 2);
    // Two records of 64 bytes plus 2 make the 130. The capitals in the first host must come back
    // as small letters.
    list.clear();
    EXPECT_EQ(view->LoadAllowList(list), 2);
    EXPECT_EQ(list, (std::vector<std::string>{"mail.q.r", "q.r"}));
    EXPECT_TRUE(view->IsUrlAllowed("http://q.r/"));

    // Shorter than one record: no entry, nothing allowed. Read again at once.
    WriteFileBytes(files.ListPath(), Bytes(63, 0x11));
    // The 63 bytes just written are one short of a record.
    list.clear();
    EXPECT_EQ(view->LoadAllowList(list), 0);
    EXPECT_FALSE(view->IsUrlAllowed("http://q.r/"));

    // A list written with another key matches nothing.
    view->SetAllowListKeyFile(files.ListPath() + ".other");
    const std::string otherKey(32, 'a');
    WriteFileBytes(files.ListPath() + ".other", Bytes(otherKey.begin(), otherKey.end()));
    // Still encrypted with the folder's own key, while the view now reads the other key file.
    files.WriteList({"q.r"});
    EXPECT_FALSE(view->IsUrlAllowed("http://q.r/"));
    // The list file is unchanged, so the right key alone turns the refusal into a match.
    view->SetAllowListKeyFile(files.KeyPath());
    EXPECT_TRUE(view->IsUrlAllowed("http://q.r/"));
    view->DestroyWindow();
}

TEST_F(HtmlView, NavigatePostHandsTheBrowserItsVariants)
{
    NotedView* view = MakeView();
    ASSERT_NE(view, nullptr);

    view->NavigatePost("http://q.r/a");
    ASSERT_EQ(browser.calls.size(), 1u);
    // A reference into the vector, good only until the next NavigatePost appends to it; the same
    // holds for posted below.
    const auto& alone = browser.calls[0];
    EXPECT_EQ(alone.url, "http://q.r/a");
    EXPECT_EQ(alone.flagsType, VT_I4);
    EXPECT_EQ(alone.flags, 0);
    EXPECT_EQ(alone.frameType, VT_BSTR);
    EXPECT_EQ(alone.frame, "");
    EXPECT_EQ(alone.headersType, VT_BSTR);
    EXPECT_EQ(alone.headers, "");
    EXPECT_EQ(alone.postType, VT_EMPTY);

    // Length 0: the data is a zero-ended string.
    view->NavigatePost("http://q.r/b", 4, "_top", "Content-Type: application/x-www-form-urlencoded\r\n", "a=1&b=二");
    ASSERT_EQ(browser.calls.size(), 2u);
    const auto& posted = browser.calls[1];
    EXPECT_EQ(posted.flags, 4);
    EXPECT_EQ(posted.frame, "_top");
    EXPECT_EQ(posted.headers, "Content-Type: application/x-www-form-urlencoded\r\n");
    EXPECT_EQ(posted.postType, VT_ARRAY | VT_UI1);
    EXPECT_EQ(posted.postDims, 1u);
    // The expected bytes leave out the string's closing zero.
    const std::string body = "a=1&b=二";
    EXPECT_EQ(posted.post, std::vector<BYTE>(body.begin(), body.end()));

    // A given length may hold zero bytes.
    const BYTE raw[] = {1, 0, 2, 9};
    view->NavigatePost("http://q.r/c", 0, nullptr, nullptr, raw, 3);
    ASSERT_EQ(browser.calls.size(), 3u);
    EXPECT_EQ(browser.calls[2].post, (std::vector<BYTE>{1, 0, 2}));

    // The view's own handling sees the same, in the program's code page.
    ASSERT_EQ(view->seen.size(), 3u);
    EXPECT_EQ(view->seen[1].url, "http://q.r/b");
    EXPECT_EQ(view->seen[1].flags, 4u);
    EXPECT_EQ(view->seen[1].frame, "_top");
    EXPECT_EQ(view->seen[1].headers, "Content-Type: application/x-www-form-urlencoded\r\n");
    EXPECT_EQ(view->seen[1].post, std::vector<BYTE>(body.begin(), body.end()));
    EXPECT_EQ(view->seen[2].post, (std::vector<BYTE>{1, 0, 2}));
    view->DestroyWindow();
}

TEST_F(HtmlView, CreateObjectMakesAViewThatGoesWithItsWindow)
{
    CFixHtmlView* view = CFixHtmlView::CreateObject();
    ASSERT_NE(view, nullptr);
    view->SetBrowserFactory(FakeFactory(browser));
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 40, 40), &parent, 79));
    EXPECT_FALSE(view->IsFilterOn());
    view->DestroyWindow(); // deletes it; the sanitizer-free build relies on the close count
    EXPECT_EQ(browser.closed, 1);
}

namespace {

// The control is a plain member, so the object lives until the pane object goes, even after the
// window has been destroyed.
class WebPane : public CDialog {
public:
    WebPane() : CDialog(IDD_TEST_WEB_PANE) {}
    CHtmlCtrl web;
};

// Gives the child's place in the parent's client coordinates. Passing 2 points converts both
// corners of the screen rectangle in one call.
CRect ChildRect(HWND parent, HWND child)
{
    CRect r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace

TEST_F(HtmlView, AControlTakesThePlaceOfTheTemplatesStatic)
{
    WebPane pane;
    pane.web.SetBrowserFactory(FakeFactory(browser));
    ASSERT_TRUE(pane.Create(IDD_TEST_WEB_PANE));
    HWND placeholder = ::GetDlgItem(pane.m_hWnd, IDC_TEST_WEB);
    ASSERT_NE(placeholder, nullptr);
    // Must be taken first, because CreateFromStatic destroys the static.
    const CRect place = ChildRect(pane.m_hWnd, placeholder);

    ASSERT_TRUE(pane.web.CreateFromStatic(IDC_TEST_WEB, &pane));
    EXPECT_FALSE(::IsWindow(placeholder));
    EXPECT_EQ(::GetDlgItem(pane.m_hWnd, IDC_TEST_WEB), pane.web.m_hWnd);
    EXPECT_EQ(ChildRect(pane.m_hWnd, pane.web.m_hWnd), place);
    EXPECT_EQ(pane.web.GetStyle() & (WS_CHILD | WS_VISIBLE), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(browser.created, 1);
    // The browser's rectangle is relative to the control, not to the dialog, so it starts at 0, 0.
    EXPECT_EQ(CRect(browser.rects.front()), CRect(0, 0, place.Width(), place.Height()));

    // No such static: no window.
    CHtmlCtrl other;
    other.SetBrowserFactory(FakeFactory(browser));
    EXPECT_FALSE(other.CreateFromStatic(999, &pane));
    EXPECT_EQ(other.m_hWnd, nullptr);
    // Both controls share one log, so an unchanged count shows that no second browser was made.
    EXPECT_EQ(browser.created, 1);

    // The control belongs to its owner: its window goes, the object stays.
    pane.DestroyWindow();
    EXPECT_EQ(pane.web.m_hWnd, nullptr);
    EXPECT_EQ(browser.closed, 1);
    EXPECT_EQ(pane.web.GetBrowser(), nullptr);
}

TEST_F(HtmlView, AClickGivesAViewTheFocusButNotAControl)
{
    WebPane pane;
    pane.web.SetBrowserFactory(FakeFactory(browser));
    ASSERT_TRUE(pane.Create(IDD_TEST_WEB_PANE));
    ASSERT_TRUE(pane.web.CreateFromStatic(IDC_TEST_WEB, &pane));
    auto* view = new NotedView();
    view->SetBrowserFactory(FakeFactory(browser));
    // A child of the pane, so destroying the pane also ends this view, which deletes itself.
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &pane, 140));
    HWND edit = ::GetDlgItem(pane.m_hWnd, IDC_TEST_OTHER);
    ::SetFocus(edit);
    // The system can refuse the focus, and then the checks below would mean nothing. The pane goes
    // first because the skip returns from the test.
    if (::GetFocus() != edit) {
        pane.DestroyWindow();
        GTEST_SKIP() << "no focus on this display";
    }
    // For WM_MOUSEACTIVATE the low word is the hit-test code and the high word the mouse message.
    // Sending it returns after handling, so the focus can be read right away.
    const LPARAM click = MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN);
    pane.web.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(pane.m_hWnd), click);
    EXPECT_EQ(::GetFocus(), edit);
    view->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(pane.m_hWnd), click);
    EXPECT_EQ(::GetFocus(), view->m_hWnd);
    pane.DestroyWindow();
}

TEST_F(HtmlView, ThePlatformsBrowserControlCanBeMadeAndItsNavigationsFiltered)
{
    auto* view = new NotedView();
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 80));
    EXPECT_NE(view->GetBrowserApp(), nullptr);
    view->SetAllowListFile(files.ListPath());
    view->SetAllowListKeyFile(files.KeyPath());
    files.WriteList({"q.r"});
    view->EnableFilter(TRUE);
    // Refused addresses only: nothing is fetched.
    view->NavigatePost("http://x.r/");
    view->NavigatePost("https://q.r/");
    // The control may raise its events from the message loop, so messages are pumped until both
    // have been noted or the wait runs out. The assertion after it guards the indexing.
    PumpUntil([&] { return view->seen.size() >= 2; }, 3000);
    ASSERT_EQ(view->seen.size(), 2u);
    EXPECT_EQ(view->seen[0].url, "http://x.r/");
    EXPECT_EQ(view->seen[1].url, "https://q.r/");
    view->DestroyWindow();
}
