/*
 * Builds the COM arguments for a browser navigation and vets navigations against a host list while
 * the filter is on. OnBeforeNavigate2 asks the virtual IsUrlAllowed, which hands the list check a
 * callback to the virtual LoadAllowList, so a subclass can replace the whole decision or just the
 * source of the hosts. NavigatePost makes its strings and byte array, passes them to the browser
 * and frees them itself afterwards.
 */
#include "controls/CFixHtmlView.h"

#include <oleauto.h>

#include <cstring>

namespace {

// A BSTR of text in the program's code page; null for no text.
BSTR ToBstr(LPCSTR text)
{
    if (!text || !*text) return nullptr;
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // The count includes the ending zero: "abc" gives n = 4 and a BSTR of 3 characters. The later
    // copy of n characters still fits, because SysAllocStringLen reserves room for the zero.
    if (n <= 1) return nullptr;
    BSTR out = ::SysAllocStringLen(nullptr, static_cast<UINT>(n - 1));
    if (out) ::MultiByteToWideChar(CP_ACP, 0, text, -1, out, n);
    return out;
}

} // namespace

CFixHtmlView* CFixHtmlView::CreateObject()
{
    return new CFixHtmlView();
}

void CFixHtmlView::NavigatePost(LPCSTR url, int flags, LPCSTR targetFrame, LPCSTR headers, const void* postData,
                                DWORD postLength)
{
    IHtmlBrowser* browser = GetBrowser();
    if (!browser || !url) return;

    BSTR address = ToBstr(url);
    VARIANT flagsValue = LongVariant(flags);
    VARIANT frameValue = TextVariant(ToBstr(targetFrame));
    VARIANT headersValue = TextVariant(ToBstr(headers));
    VARIANT postValue;
    ::VariantInit(&postValue);
    if (postData) {
        if (postLength == 0) postLength = static_cast<DWORD>(std::strlen(static_cast<const char*>(postData)));
        SAFEARRAY* array = ::SafeArrayCreateVector(VT_UI1, 0, postLength);
        void* bytes = nullptr;
        if (array && SUCCEEDED(::SafeArrayAccessData(array, &bytes))) {
            if (postLength) std::memcpy(bytes, postData, postLength);
            ::SafeArrayUnaccessData(array);
            // The variant takes the array only once it is filled, and from then on VariantClear
            // destroys it. If the array cannot be made or accessed, postValue stays empty.
            postValue.vt = VT_ARRAY | VT_UI1;
            postValue.parray = array;
        } else if (array) {
            ::SafeArrayDestroy(array);
        }
    }

    browser->Navigate(address, &flagsValue, &frameValue, &postValue, &headersValue);

    ::SysFreeString(address);
    ::VariantClear(&frameValue);
    ::VariantClear(&headersValue);
    ::VariantClear(&postValue);
}

void CFixHtmlView::OnBeforeNavigate2(LPCSTR url, DWORD flags, LPCSTR targetFrame, std::vector<BYTE>& postData,
                                     LPCSTR headers, BOOL* cancel)
{
    if (IsFilterOn() && !IsUrlAllowed(url)) {
        if (cancel) *cancel = TRUE;
        return;
    }
    CHtmlView::OnBeforeNavigate2(url, flags, targetFrame, postData, headers, cancel);
}

BOOL CFixHtmlView::IsUrlAllowed(LPCSTR url)
{
    return IsUrlAllowedByList(url ? url : "", [this](std::vector<std::string>& list) { return LoadAllowList(list); });
}

int CFixHtmlView::LoadAllowList(std::vector<std::string>& list)
{
    return m_allowList.LoadAllowList(list);
}
