/*
 * Declares a list-view wrapper whose item and column calls come in two forms: one taking the
 * control's own structure, with its mask set by the caller, and one taking plain values that
 * builds the structure.
 */
#pragma once
#include <string>
#include "platform/COwnerDrawCtrl.h"

// Pointers are all this header needs of these two classes.
class CHeaderCtrl;
class CImageList;

// A list-view control. In an owner-drawn report list the reflected
// WM_DRAWITEM calls DrawItem and the reflected WM_MEASUREITEM MeasureItem.
class CListCtrl : public COwnerDrawCtrl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The list's own header control (temporary object unless one is attached).
    CHeaderCtrl* GetHeaderCtrl() const;
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD style);
    // Returns the list that was set before; which is an LVSIL_ value.
    CImageList* SetImageList(CImageList* list, int which);
    COLORREF SetBkColor(COLORREF colour);
    COLORREF SetTextColor(COLORREF colour);
    COLORREF SetTextBkColor(COLORREF colour);

    int InsertColumn(int index, const LVCOLUMNA* column);
    // A width or subItem of -1 leaves that attribute unset.
    int InsertColumn(int index, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int index);
    BOOL GetColumn(int index, LVCOLUMNA* column) const;
    BOOL SetColumn(int index, const LVCOLUMNA* column);
    int GetColumnWidth(int index) const;
    BOOL SetColumnWidth(int index, int width);

    int GetItemCount() const;
    int InsertItem(const LVITEMA* item);
    int InsertItem(int index, LPCSTR text, int image = -1);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    // For text, the caller supplies the buffer in pszText and its size in cchTextMax.
    BOOL GetItem(LVITEMA* item) const;
    BOOL SetItem(const LVITEMA* item);
    BOOL SetItemText(int index, int subItem, LPCSTR text);
    std::string GetItemText(int index, int subItem) const;
    // One value per row, shared by its columns; 0 also when the row does not exist.
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    UINT GetItemState(int index, UINT mask) const;
    BOOL SetItemState(int index, UINT state, UINT mask);
    UINT GetSelectedCount() const;
    int GetNextItem(int start, int flags) const;
    // code is an LVIR_ value, such as LVIR_BOUNDS for the whole item.
    BOOL GetItemRect(int index, RECT* rect, UINT code) const;
    // Returns -1 when no item is hit; flags is filled in either way.
    int HitTest(POINT p, UINT* flags = nullptr) const;
    BOOL EnsureVisible(int index, BOOL partialOk);
    int GetTopIndex() const;
    int GetCountPerPage() const;

    // Override to set the row height in mis->itemHeight; the base version leaves the structure
    // unchanged.
    virtual void MeasureItem(MEASUREITEMSTRUCT* mis);

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
};
