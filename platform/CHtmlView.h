#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/CWnd.h"
#include "platform/IHtmlBrowser.h"

// A view that shows web pages: a window filled by a browser (by default the
// platform's WebBrowser control, CWebBrowserHost). Before every navigation the
// browser asks OnBeforeNavigate2, which may cancel it.
//
// A view lives on the heap and goes with its window (PostNcDestroy deletes
// it). A click that activates it gives it the focus, as a frame's active view
// has it.
class CHtmlView : public CWnd, protected IHtmlBrowserEvents {
public:
    using BrowserFactory = std::function<std::unique_ptr<IHtmlBrowser>()>;

    CHtmlView() = default;
    ~CHtmlView() override;

    // Where the browser comes from; set before Create. None: the WebBrowser control.
    void SetBrowserFactory(BrowserFactory factory) { m_factory = std::move(factory); }

    // The view's window with the browser filling it; FALSE, with no window
    // left, when either cannot be made.
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                LPVOID param = nullptr) override;

    IHtmlBrowser* GetBrowser() const { return m_browser.get(); }
    // The control's own interface; null for a stand-in or without a window.
    IWebBrowser2* GetBrowserApp() const { return m_browser ? m_browser->GetWebBrowser() : nullptr; }

    // Before every navigation, with the browser's arguments in the program's
    // code page; *cancel TRUE stops it. The view itself lets everything pass.
    virtual void OnBeforeNavigate2(LPCSTR url, DWORD flags, LPCSTR targetFrame, std::vector<BYTE>& postData,
                                   LPCSTR headers, BOOL* cancel);

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    void PostNcDestroy() override;

    // Text of a variant (by reference or not) that holds a string; empty otherwise.
    static std::string VariantText(const VARIANT* value);
    // Variants of the browser's arguments; a text variant owns its string
    // (VariantClear frees it).
    static VARIANT TextVariant(BSTR text);
    static VARIANT LongVariant(LONG value);

protected:
    // The browser goes before the windows it lives in.
    void DestroyBrowser();

    void OnBrowserBeforeNavigate2(IDispatch* disp, VARIANT* url, VARIANT* flags, VARIANT* targetFrame,
                                  VARIANT* postData, VARIANT* headers, VARIANT_BOOL* cancel) override;

private:
    BrowserFactory m_factory;
    std::unique_ptr<IHtmlBrowser> m_browser;
    bool m_inCreate = false; // a failed Create keeps the object
};
