/*
 * Checks the HTML view and the host of the real browser control separately. For the view, a
 * substitute browser gives the test the event interface, and the test fires a navigation event
 * through it with hand-built VARIANTs. The view unpacks them and calls its virtual handler, where
 * a derived class copies what arrived. For the host, an actual control is created, resized and
 * closed, including calls made too early or twice. OLE is initialized before the parent window is
 * made and shut down after it is gone.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <exdisp.h>
#include <oleauto.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/CHtmlView.h"
#include "platform/CWebBrowserHost.h"
#include "tests/platform/TestSupport.h"

namespace {

// A browser that only hands its events on.
class EventOnlyBrowser : public IHtmlBrowser {
public:
    // Takes the address of a pointer in the test. Create stores the event interface there and
    // Close nulls it, so the test can see both happen although the view owns this object.
    explicit EventOnlyBrowser(IHtmlBrowserEvents** events) : m_out(events) {}
    HRESULT Create(HWND, const RECT&, IHtmlBrowserEvents* events) override
    {
        *m_out = events;
        return S_OK;
    }
    void Close() override { *m_out = nullptr; }
    void SetRect(const RECT&) override {}
    HRESULT Navigate(BSTR, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override { return S_OK; }
    IWebBrowser2* GetWebBrowser() override { return nullptr; }

private:
    IHtmlBrowserEvents** m_out;
};

class SeeingView : public CHtmlView {
public:
    std::string url, frame, headers;
    DWORD flags = 0;
    std::vector<BYTE> post;
    bool stop = false;
    void OnBeforeNavigate2(LPCSTR u, DWORD f, LPCSTR t, std::vector<BYTE>& p, LPCSTR h, BOOL* cancel) override
    {
        url = u;
        flags = f;
        frame = t;
        post = p;
        headers = h;
        // Written only when stopping, so otherwise the caller's own value comes back unchanged.
        if (stop) *cancel = TRUE;
    }
    void PostNcDestroy() override {} // a member of the test
};

// Frees what the VARIANT owns at the end of the scope, such as a string or an array. Data behind
// VT_BYREF is not owned and stays untouched.
struct Variant {
    VARIANT v;
    Variant() { ::VariantInit(&v); }
    ~Variant() { ::VariantClear(&v); }
};

class HtmlViewHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        ASSERT_TRUE(CreateHiddenTopLevel(parent));
    }
    void TearDown() override
    {
        // Windows go first, because anything hosted in them may still need OLE while it closes.
        parent.DestroyWindow();
        ::OleUninitialize();
    }
    CWnd parent;
};

} // namespace

TEST_F(HtmlViewHost, TheViewReadsTheBrowsersArgumentsByReferenceOrNot)
{
    IHtmlBrowserEvents* events = nullptr;
    SeeingView view;
    // The factory has to be set before Create, which uses it to obtain the browser.
    view.SetBrowserFactory([&events] { return std::make_unique<EventOnlyBrowser>(&events); });
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 50, 50), &parent, 3));
    ASSERT_NE(events, nullptr);

    Variant url, flags, frame, headers, post;
    url.v.vt = VT_BSTR;
    url.v.bstrVal = ::SysAllocString(L"http://q.r/\x4E2D");
    LONG flagValue = 0x40;
    flags.v.vt = VT_BYREF | VT_I4;
    flags.v.plVal = &flagValue;
    frame.v.vt = VT_BSTR;
    frame.v.bstrVal = ::SysAllocString(L"_blank");
    headers.v.vt = VT_BSTR; // a null string is an empty one
    // Three bytes with a zero in the middle, so a reader that stopped at a terminator would return
    // only the first.
    SAFEARRAY* array = ::SafeArrayCreateVector(VT_UI1, 0, 3);
    BYTE* bytes = nullptr;
    ::SafeArrayAccessData(array, reinterpret_cast<void**>(&bytes));
    bytes[0] = 'a';
    bytes[1] = 0;
    bytes[2] = 'b';
    ::SafeArrayUnaccessData(array);
    // From here the VARIANT owns the array and its destructor frees it.
    post.v.vt = VT_ARRAY | VT_UI1;
    post.v.parray = array;
    // Plain VARIANTs suffice for the references, since they only point at url and post and have
    // nothing to free.
    VARIANT refUrl{};
    refUrl.vt = VT_BYREF | VT_VARIANT;
    refUrl.pvarVal = &url.v;
    VARIANT refPost{};
    refPost.vt = VT_BYREF | VT_VARIANT;
    refPost.pvarVal = &post.v;

    VARIANT_BOOL cancel = VARIANT_FALSE;
    events->OnBrowserBeforeNavigate2(nullptr, &refUrl, &flags.v, &frame.v, &refPost, &headers.v, &cancel);
    EXPECT_EQ(view.url, "http://q.r/中");
    EXPECT_EQ(view.flags, 0x40u);
    EXPECT_EQ(view.frame, "_blank");
    EXPECT_EQ(view.headers, "");
    EXPECT_EQ(view.post, (std::vector<BYTE>{'a', 0, 'b'}));
    EXPECT_EQ(cancel, VARIANT_FALSE); // the view lets everything pass

    view.stop = true;
    events->OnBrowserBeforeNavigate2(nullptr, &refUrl, &flags.v, &frame.v, &refPost, &headers.v, &cancel);
    // The handler's BOOL TRUE must arrive as VARIANT_TRUE, which is -1 and not 1.
    EXPECT_EQ(cancel, VARIANT_TRUE);

    // Anything that is not a string, a number or a byte array reads as nothing.
    Variant number;
    // A floating-point value is passed for all five arguments. The members still hold the earlier
    // navigation, so the empty results also prove that they were overwritten.
    number.v.vt = VT_R8;
    number.v.dblVal = 2.5;
    cancel = VARIANT_FALSE;
    view.stop = false;
    events->OnBrowserBeforeNavigate2(nullptr, &number.v, &number.v, &number.v, &number.v, &number.v, &cancel);
    EXPECT_EQ(view.url, "");
    EXPECT_EQ(view.flags, 0u);
    EXPECT_TRUE(view.post.empty());

    view.DestroyWindow();
    EXPECT_EQ(events, nullptr); // closed with the window
}

TEST_F(HtmlViewHost, TheWebBrowserControlIsHostedInPlaceAndClosed)
{
    CWebBrowserHost host;
    EXPECT_EQ(host.GetWebBrowser(), nullptr);
    Variant empty;
    // Navigating needs a created control, so before Create it fails with an error code.
    EXPECT_EQ(host.Navigate(nullptr, &empty.v, &empty.v, &empty.v, &empty.v), E_UNEXPECTED);

    ASSERT_EQ(host.Create(parent.m_hWnd, RECT{0, 0, 200, 100}, nullptr), S_OK);
    IWebBrowser2* browser = host.GetWebBrowser();
    ASSERT_NE(browser, nullptr);
    // A host holds one control at a time; a second Create is refused while the first is open.
    EXPECT_EQ(host.Create(parent.m_hWnd, RECT{0, 0, 200, 100}, nullptr), E_UNEXPECTED);
    host.SetRect(RECT{0, 0, 120, 60});
    host.Close();
    EXPECT_EQ(host.GetWebBrowser(), nullptr);
    // Closing again must be harmless, as there is nothing left to release.
    host.Close();
}
