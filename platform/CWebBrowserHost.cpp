/*
 * Hosts the WebBrowser control inside a window and passes its navigation requests to an
 * IHtmlBrowserEvents. Create builds the Site, makes the control, activates it in place and
 * connects its events; Close takes all that down and also cleans up after a Create that failed
 * halfway. The control calls back into Site for its window, its rectangle and its events, so Site
 * counts references and can outlive the host's own pointer to it. The calling thread must have
 * initialized OLE before Create.
 */
#include "platform/CWebBrowserHost.h"

#include <exdisp.h>
#include <exdispid.h>
#include <ocidl.h>
#include <ole2.h>

#include <new>

// The container side of the control: one COM object for the client site, the
// in-place site and frame, and the event sink.
class CWebBrowserHost::Site : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame,
                              public IDispatch {
public:
    // The reference count starts at 0, so the creator must call AddRef before handing the object
    // out. The events pointer is borrowed and has to stay valid until Detach.
    Site(HWND parent, const RECT& rect, IHtmlBrowserEvents* events)
        : m_parent(parent), m_rect(rect), m_sink(events)
    {
    }
    // The control may hold its reference for longer; from here on Invoke ignores its events.
    void Detach() { m_sink = nullptr; }
    void SetRect(const RECT& rect) { m_rect = rect; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        // Each base has its own method table, so the casts select the right one. IUnknown gives
        // the same pointer at each request, as COM requires for identity. The event interface is a
        // dispatch interface and is therefore answered with IDispatch.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
            *object = static_cast<IOleClientSite*>(this);
        else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite))
            *object = static_cast<IOleInPlaceSite*>(this);
        else if (IsEqualIID(iid, IID_IOleInPlaceUIWindow) || IsEqualIID(iid, IID_IOleInPlaceFrame))
            *object = static_cast<IOleInPlaceFrame*>(this);
        else if (IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, DIID_DWebBrowserEvents2))
            *object = static_cast<IDispatch*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // Plain, not interlocked, counting: the object must stay on one thread.
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --m_refs;
        if (!left) delete this;
        return left;
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override
    {
        if (moniker) *moniker = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** container) override
    {
        // Out pointers are set to null on failure too, as COM callers expect.
        if (container) *container = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow, for the in-place site and the frame alike
    STDMETHODIMP GetWindow(HWND* window) override
    {
        if (!window) return E_POINTER;
        *window = m_parent;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) override
    {
        if (frame) {
            *frame = this;
            // The caller receives a reference to the frame and releases it itself.
            AddRef();
        }
        // Null tells the control that the document window and the frame window are the same.
        if (document) *document = nullptr;
        // Position and clip are the same rectangle, so the control fills it uncut.
        if (position) *position = m_rect;
        if (clip) *clip = m_rect;
        if (info) {
            info->fMDIApp = FALSE;
            info->hwndFrame = m_parent;
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    // A change of place that the control asks for is accepted but not carried out; the host's
    // SetRect is what moves it.
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow, IOleInPlaceFrame: no tool space, menus or status line
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return OLE_E_INVALIDRECT; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return S_OK; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE means that the key was not used, so the control goes on handling it.
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDispatch: DWebBrowserEvents2
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        if (count) *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        // BeforeNavigate2(disp, url, flags, target frame, post data, headers, cancel): the
        // arguments come last first.
        if (id != DISPID_BEFORENAVIGATE2 || !m_sink || !params || params->cArgs != 7) return S_OK;
        VARIANT* a = params->rgvarg;
        // The sink gets this pointer itself, so what it writes there is the cancel flag that the
        // control reads back.
        if (a[0].vt != (VT_BYREF | VT_BOOL)) return E_INVALIDARG;
        // With the order reversed, index 6 is the first argument, disp, and index 0 the last,
        // cancel. The pointer is passed on without a reference of its own.
        IDispatch* disp = a[6].vt == VT_DISPATCH ? a[6].pdispVal : nullptr;
        m_sink->OnBrowserBeforeNavigate2(disp, &a[5], &a[4], &a[3], &a[2], &a[1], a[0].pboolVal);
        return S_OK;
    }

private:
    // Private, so that the object can only be deleted through Release.
    virtual ~Site() = default;

    ULONG m_refs = 0;
    HWND m_parent;
    RECT m_rect;
    IHtmlBrowserEvents* m_sink;
};

CWebBrowserHost::~CWebBrowserHost()
{
    Close();
}

HRESULT CWebBrowserHost::Create(HWND parent, const RECT& rect, IHtmlBrowserEvents* events)
{
    // One control at a time; after Close, Create may be called again.
    if (m_object) return E_UNEXPECTED;
    m_site = new (std::nothrow) Site(parent, rect, events);
    if (!m_site) return E_OUTOFMEMORY;
    // The host's own reference, given back at the end of Close.
    m_site->AddRef();

    HRESULT hr = ::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                    reinterpret_cast<void**>(&m_object));
    // The site has to be set before the activation below, during which the control asks it for the
    // window and the rectangles.
    if (SUCCEEDED(hr)) hr = m_object->SetClientSite(m_site);
    if (SUCCEEDED(hr)) {
        ::OleSetContainedObject(m_object, TRUE);
        RECT place = rect;
        hr = m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_site, 0, parent, &place);
    }
    if (SUCCEEDED(hr))
        hr = m_object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_browser));
    if (SUCCEEDED(hr)) {
        IConnectionPointContainer* points = nullptr;
        hr = m_object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points));
        if (SUCCEEDED(hr)) {
            hr = points->FindConnectionPoint(DIID_DWebBrowserEvents2, &m_events);
            // Needed only to find the connection point, so it is released whether or not that was
            // found.
            points->Release();
        }
        // Site reaches IUnknown through several bases; the cast settles which one is passed.
        if (SUCCEEDED(hr)) hr = m_events->Advise(static_cast<IDispatch*>(m_site), &m_cookie);
    }
    if (FAILED(hr)) {
        // Close tests each pointer, so it can undo whichever steps were completed.
        Close();
        return hr;
    }
    SetRect(rect);
    return S_OK;
}

void CWebBrowserHost::Close()
{
    // First of all, so that events fired during the shutdown no longer reach the sink.
    if (m_site) m_site->Detach();
    if (m_events) {
        if (m_cookie) m_events->Unadvise(m_cookie);
        m_events->Release();
        m_events = nullptr;
        m_cookie = 0;
    }
    if (m_browser) {
        m_browser->Release();
        m_browser = nullptr;
    }
    if (m_object) {
        IOleInPlaceObject* inPlace = nullptr;
        if (SUCCEEDED(m_object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
            // Deactivated while the site is still set, because the control reports this step to
            // it.
            inPlace->InPlaceDeactivate();
            inPlace->Release();
        }
        m_object->Close(OLECLOSE_NOSAVE);
        // Makes the control drop its site. Site and control would otherwise keep references beyond
        // the host's own release.
        m_object->SetClientSite(nullptr);
        m_object->Release();
        m_object = nullptr;
    }
    if (m_site) {
        m_site->Release();
        m_site = nullptr;
    }
}

void CWebBrowserHost::SetRect(const RECT& rect)
{
    // Stored even without a control, so that GetWindowContext reports the current rectangle.
    if (m_site) m_site->SetRect(rect);
    if (!m_object) return;
    IOleInPlaceObject* inPlace = nullptr;
    if (SUCCEEDED(m_object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
        inPlace->SetObjectRects(&rect, &rect);
        inPlace->Release();
    }
}

HRESULT CWebBrowserHost::Navigate(BSTR url, VARIANT* flags, VARIANT* targetFrame, VARIANT* postData,
                                  VARIANT* headers)
{
    // Fails before a successful Create and after Close. Success means only that the navigation was
    // started, as the page loads asynchronously.
    if (!m_browser) return E_UNEXPECTED;
    return m_browser->Navigate(url, flags, targetFrame, postData, headers);
}
