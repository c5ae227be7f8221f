#pragma once
#include <string>

#include "framework/CTimedMsgBox.h"

// The modeless countdown box, the client's last word: made on the heap with
// CreateAndShow and kept by nobody. Its OK may open a web page first; when it
// goes (OK, Cancel or the countdown) it closes the thread's main window and
// deletes itself.
class CTimedMsgBoxLink : public CTimedMsgBox {
public:
    explicit CTimedMsgBoxLink(CWnd* mainWnd = nullptr);

    // sign: the hall signature is added to the URL before it is opened (for the
    // allow-list's hosts only).
    void SetUrl(const std::string& url, bool sign);

    // Creates the box from its template, centred on the main window, and shows
    // it. FALSE when it could not be made; the caller then still owns it.
    BOOL CreateAndShow();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void PostNcDestroy() override;

private:
    void OpenUrl();

    std::string m_url;
    bool m_sign = false;
    CWnd* m_mainWnd;
};
