#pragma once
#include <string>
#include "platform/CWnd.h"

// A "COMBOBOX" control. For a drop-down combo the window's height given to
// Create or MoveWindow is the height with the list open; SetDroppedHeight
// sets it again after a layout that moved the box with its closed height.
// Index results are CB_ERR (-1) when there is no such item.
class CComboBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int AddString(LPCSTR text);
    int InsertString(int index, LPCSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetLBTextLen(int index) const;
    // The item's text; false (and text empty) when there is no such item.
    bool GetLBText(int index, std::string& text) const;
    std::string GetLBText(int index) const;
    int FindStringExact(int startAfter, LPCSTR text) const;
    int GetCurSel() const;
    int SetCurSel(int index); // -1 or out of range: CB_ERR, and no item is selected
    BOOL LimitText(int maxChars);
    BOOL GetDroppedState() const;
    void ShowDropDown(BOOL show = TRUE);
    int SetDroppedWidth(UINT width);
    int GetDroppedWidth() const;
    // The list's height when open, keeping the box's place and width.
    void SetDroppedHeight(int height);
};
