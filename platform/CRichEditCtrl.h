#pragma once
#include <string>
#include "platform/CWnd.h"

#include <richedit.h>
#include <richole.h>

// The rich edit 2.0 control ("RichEdit20A" of riched20.dll). The 1.0 class
// ("RICHEDIT") gives no OLE interface, so templates name the 2.0 class.
// Character positions are the control's (UTF-16 units, a paragraph end counts one).
class CRichEditCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    void SetSel(long start, long end);
    void SetSel(const CHARRANGE& range);
    void GetSel(long& start, long& end) const;
    void GetSel(CHARRANGE& range) const;
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE);
    std::string GetSelText() const;
    // The text of the range [first, last); last -1 runs to the end.
    std::string GetTextRange(long first, long last) const;
    long GetTextLength() const;
    int GetLineCount() const;
    int GetFirstVisibleLine() const;
    BOOL LineScroll(int lines, int chars = 0);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void LimitText(long maxChars = 0);
    long GetLimitText() const;
    // bHide: hide the selection; bPerm is the control's permanent ES_NOHIDESEL choice.
    void HideSelection(BOOL hide, BOOL permanent);

    // cbSize of format is set here (a CHARFORMATA).
    DWORD GetDefaultCharFormat(CHARFORMATA& format) const;
    DWORD GetSelectionCharFormat(CHARFORMATA& format) const;
    BOOL SetDefaultCharFormat(CHARFORMATA& format);
    BOOL SetSelectionCharFormat(CHARFORMATA& format);
    DWORD GetEventMask() const;
    DWORD SetEventMask(DWORD mask);
    BOOL SetAutoURLDetect(BOOL enable = TRUE);

    // The control's OLE interface with a reference the caller releases; null
    // when the control has none.
    IRichEditOle* GetIRichEditOle() const;
};

// Loads the rich edit 2.0 library once per process and keeps it loaded; TRUE
// when its classes are available.
BOOL AfxInitRichEdit();
