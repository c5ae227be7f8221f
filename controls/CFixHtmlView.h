#pragma once
#include <string>
#include <vector>

#include "controls/HostAllowList.h"
#include "platform/CHtmlView.h"

// A web view with a navigation filter: while it is on, the browser goes only to
// the hosts of an enciphered allow-list file (read again for every address), and
// a navigation call that can send post data and extra headers.
class CFixHtmlView : public CHtmlView {
public:
    CFixHtmlView() = default;

    // A new view on the heap; it goes with its window.
    static CFixHtmlView* CreateObject();

    void SetAllowListFile(const std::string& path) { m_allowList.SetListFile(path); }
    // The key file of the list (32 hex digits); empty: the default key file
    // beside the program.
    void SetAllowListKeyFile(const std::string& path) { m_allowList.SetKeyFile(path); }
    void EnableFilter(BOOL on) { m_allowList.EnableFilter(on != FALSE); }
    bool IsFilterOn() const { return m_allowList.IsFilterOn(); }

    // IWebBrowser2::Navigate: the flags as VT_I4, frame name and headers as
    // VT_BSTR, the post data as a one-dimensional byte array (postLength 0: the
    // data is a zero-ended string; no data: an empty variant). Its result is not
    // looked at.
    void NavigatePost(LPCSTR url, int flags = 0, LPCSTR targetFrame = nullptr, LPCSTR headers = nullptr,
                      const void* postData = nullptr, DWORD postLength = 0);

    // With the filter on, an address that the list does not allow is cancelled.
    void OnBeforeNavigate2(LPCSTR url, DWORD flags, LPCSTR targetFrame, std::vector<BYTE>& postData,
                           LPCSTR headers, BOOL* cancel) override;
    // The host check against the list, whatever the filter's state.
    virtual BOOL IsUrlAllowed(LPCSTR url);
    // Reads the list file into list; the number of entries then in it, 0 (list
    // as it was) when the file cannot be read.
    virtual int LoadAllowList(std::vector<std::string>& list);

private:
    HostAllowList m_allowList;
};
