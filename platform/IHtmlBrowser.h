#pragma once
#include <windows.h>
#include <oaidl.h>

struct IWebBrowser2;

// What a web browser tells the view that hosts it.
class IHtmlBrowserEvents {
public:
    // The browser's BeforeNavigate2 event with its arguments as the browser
    // gives them (each may be a variant by reference). Setting *cancel to
    // VARIANT_TRUE stops the navigation.
    virtual void OnBrowserBeforeNavigate2(IDispatch* disp, VARIANT* url, VARIANT* flags, VARIANT* targetFrame,
                                          VARIANT* postData, VARIANT* headers, VARIANT_BOOL* cancel) = 0;

protected:
    ~IHtmlBrowserEvents() = default;
};

// The browser that a web view hosts: the platform's WebBrowser control
// (CWebBrowserHost), or a stand-in where pages are not shown.
class IHtmlBrowser {
public:
    virtual ~IHtmlBrowser() = default;

    // Makes the browser a child of parent over rect (parent's client
    // co-ordinates); its events go to events until Close.
    virtual HRESULT Create(HWND parent, const RECT& rect, IHtmlBrowserEvents* events) = 0;
    // Ends the browser; no event follows. A second call does nothing.
    virtual void Close() = 0;
    virtual void SetRect(const RECT& rect) = 0;
    // IWebBrowser2::Navigate with its arguments.
    virtual HRESULT Navigate(BSTR url, VARIANT* flags, VARIANT* targetFrame, VARIANT* postData,
                             VARIANT* headers) = 0;
    // The control's own interface while it is open (no reference added); null
    // for a stand-in.
    virtual IWebBrowser2* GetWebBrowser() = 0;
};
