/*
 * Hosts a browser inside a window and turns its navigation event into plain C++ arguments. Create
 * makes the window first, then the browser inside it, and undoes both if the second step fails.
 * Before a navigation the event's variants are unpacked, handed to the virtual OnBeforeNavigate2,
 * and the verdict is written back. Window messages resize the browser and release it before the
 * object deletes itself in PostNcDestroy.
 */
#include "platform/CHtmlView.h"
#include "platform/CWebBrowserHost.h"

namespace {

// Follows variants that refer to other variants down to the one holding the value. The result can
// be null, so callers test it after this call.
const VARIANT* Deref(const VARIANT* value)
{
    while (value && value->vt == (VT_BYREF | VT_VARIANT)) value = value->pvarVal;
    return value;
}

std::string ToAnsi(const wchar_t* text, UINT length)
{
    if (!text || !length) return std::string();
    // The first call only measures. With an explicit length no terminator is counted, so n is
    // exactly the size of the result.
    const int n = ::WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), out.data(), n, nullptr, nullptr);
    return out;
}

DWORD VariantNumber(const VARIANT* value)
{
    value = Deref(value);
    if (!value) return 0;
    switch (value->vt) {
    case VT_I4: return static_cast<DWORD>(value->lVal);
    case VT_BYREF | VT_I4: return value->plVal ? static_cast<DWORD>(*value->plVal) : 0;
    default: return 0;
    }
}

// The bytes of a one-dimensional byte array; anything else gives none.
std::vector<BYTE> VariantBytes(const VARIANT* value)
{
    value = Deref(value);
    if (!value) return {};
    SAFEARRAY* array = nullptr;
    if (value->vt == (VT_ARRAY | VT_UI1)) array = value->parray;
    else if (value->vt == (VT_BYREF | VT_ARRAY | VT_UI1) && value->pparray) array = *value->pparray;
    // The copy below treats the data as one flat run of bytes, which holds only for one dimension
    // with one-byte elements.
    if (!array || ::SafeArrayGetDim(array) != 1 || ::SafeArrayGetElemsize(array) != 1) return {};
    LONG lower = 0, upper = -1;
    if (FAILED(::SafeArrayGetLBound(array, 1, &lower)) || FAILED(::SafeArrayGetUBound(array, 1, &upper)) ||
        upper < lower)
        return {};
    void* data = nullptr;
    if (FAILED(::SafeArrayAccessData(array, &data))) return {};
    const BYTE* bytes = static_cast<const BYTE*>(data);
    // Both bounds are inclusive: lower 0 and upper 4 give 5 bytes. The copy is made while the
    // array is still locked by SafeArrayAccessData.
    std::vector<BYTE> out(bytes, bytes + (static_cast<size_t>(upper) - static_cast<size_t>(lower) + 1));
    ::SafeArrayUnaccessData(array);
    return out;
}

} // namespace

CHtmlView::~CHtmlView()
{
    DestroyBrowser();
}

std::string CHtmlView::VariantText(const VARIANT* value)
{
    value = Deref(value);
    if (!value) return std::string();
    BSTR text = nullptr;
    if (value->vt == VT_BSTR) text = value->bstrVal;
    else if (value->vt == (VT_BYREF | VT_BSTR) && value->pbstrVal) text = *value->pbstrVal;
    // A null BSTR counts as an empty string. SysStringLen reads the stored length, so embedded
    // zero characters are kept.
    return ToAnsi(text, text ? ::SysStringLen(text) : 0);
}

VARIANT CHtmlView::TextVariant(BSTR text)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = text;
    return v;
}

VARIANT CHtmlView::LongVariant(LONG value)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

BOOL CHtmlView::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       LPVOID param)
{
    if (m_hWnd) return FALSE;
    // A window destroyed while Create runs reaches PostNcDestroy, which would delete this object
    // under the running method and leave the caller with a dangling pointer. The flag prevents
    // that.
    m_inCreate = true;
    BOOL made = CWnd::Create(className, windowName, style | WS_CLIPCHILDREN, rect, parent, id, param);
    if (made) {
        m_browser = m_factory ? m_factory() : std::make_unique<CWebBrowserHost>();
        RECT client{};
        GetClientRect(&client);
        if (!m_browser || FAILED(m_browser->Create(m_hWnd, client, this))) {
            // The browser is closed while its host window still exists.
            DestroyBrowser();
            DestroyWindow();
            made = FALSE;
        }
    }
    m_inCreate = false;
    return made;
}

void CHtmlView::OnBeforeNavigate2(LPCSTR, DWORD, LPCSTR, std::vector<BYTE>&, LPCSTR, BOOL*) {}

void CHtmlView::OnBrowserBeforeNavigate2(IDispatch*, VARIANT* url, VARIANT* flags, VARIANT* targetFrame,
                                         VARIANT* postData, VARIANT* headers, VARIANT_BOOL* cancel)
{
    const std::string address = VariantText(url);
    const std::string frame = VariantText(targetFrame);
    const std::string extra = VariantText(headers);
    std::vector<BYTE> posted = VariantBytes(postData);
    // Starts from the browser's own value, so a cancellation already made stands unless the
    // override clears it.
    BOOL stop = cancel && *cancel != VARIANT_FALSE;
    // The override gets a local copy of the posted bytes; changes to it do not travel back to the
    // browser.
    OnBeforeNavigate2(address.c_str(), VariantNumber(flags), frame.c_str(), posted, extra.c_str(), &stop);
    // VARIANT_TRUE is -1 while TRUE is 1, so the flag is translated, not assigned.
    if (cancel) *cancel = stop ? VARIANT_TRUE : VARIANT_FALSE;
}

void CHtmlView::DestroyBrowser()
{
    if (!m_browser) return;
    m_browser->Close();
    m_browser.reset();
}

BOOL CHtmlView::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_SIZE:
        if (m_browser) m_browser->SetRect(RECT{0, 0, LOWORD(lp), HIWORD(lp)});
        break;
    case WM_MOUSEACTIVATE: {
        const LRESULT answer = Default();
        // The focus moves only if the click may activate the window and the focus is not in the
        // view or its children; otherwise a click in the page would take the focus from the page
        // itself.
        if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT && ::GetFocus() != m_hWnd &&
            !::IsChild(m_hWnd, ::GetFocus()))
            ::SetFocus(m_hWnd);
        *result = answer;
        return TRUE;
    }
    case WM_DESTROY:
        // WM_DESTROY reaches a parent before its child windows are destroyed, so the browser can
        // still close in order.
        DestroyBrowser();
        break;
    case WM_NCDESTROY:
        // After a normal WM_DESTROY the pointer is already null and this does nothing.
        DestroyBrowser();
        break;
    default:
        break;
    }
    return CWnd::OnWndMsg(msg, wp, lp, result);
}

void CHtmlView::PostNcDestroy()
{
    if (!m_inCreate) delete this;
}
