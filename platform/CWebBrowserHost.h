#pragma once
#include <ocidl.h>
#include "platform/IHtmlBrowser.h"

// The platform's WebBrowser control hosted in place in a window: its client
// site, in-place site and frame, and the sink of its DWebBrowserEvents2.
// OLE must be initialised on the thread (the application does it at start-up).
class CWebBrowserHost : public IHtmlBrowser {
public:
    CWebBrowserHost() = default;
    ~CWebBrowserHost() override;
    CWebBrowserHost(const CWebBrowserHost&) = delete;
    CWebBrowserHost& operator=(const CWebBrowserHost&) = delete;

    HRESULT Create(HWND parent, const RECT& rect, IHtmlBrowserEvents* events) override;
    void Close() override;
    void SetRect(const RECT& rect) override;
    HRESULT Navigate(BSTR url, VARIANT* flags, VARIANT* targetFrame, VARIANT* postData, VARIANT* headers) override;
    IWebBrowser2* GetWebBrowser() override { return m_browser; }

    class Site;

private:
    Site* m_site = nullptr;
    IOleObject* m_object = nullptr;
    IWebBrowser2* m_browser = nullptr;
    IConnectionPoint* m_events = nullptr;
    DWORD m_cookie = 0;
};
