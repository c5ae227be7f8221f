/*
 * Gives the system's edit control a typed interface in place of raw window messages.
 */
#pragma once
#include "platform/CWnd.h"

// An "EDIT" control.
class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // 0 sets the control's largest limit, not an empty text.
    void LimitText(int maxChars = 0);
    void SetLimitText(UINT maxChars) { LimitText(static_cast<int>(maxChars)); }
    UINT GetLimitText() const;
    // Positions count characters from 0. The caret is scrolled into view unless noScroll is set.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE);
    int GetLineCount() const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void SetMargins(UINT left, UINT right);
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
    void ScrollCaret();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    BOOL Undo();
};
