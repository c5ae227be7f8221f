#pragma once
#include "controls/CListHeaderCtrl.h"
#include "controls/ColumnLockFlags.h"
#include "controls/ColumnSpec.h"
#include "platform/CListCtrl.h"

// A report list whose columns come from a column spec (see ColumnSpec.h): the
// owner sets the column spec, rebuilds the columns from it, and later finds a
// column's position by name from the same spec. Single columns can be kept
// from being resized by dragging.
class CColumnListCtrl : public CListCtrl {
public:
    // Keeps a copy; the columns change only with RebuildColumns.
    void SetColumnSpec(LPCSTR spec);
    const ColumnSpec& GetColumnSpec() const { return m_spec; }
    // Deletes every column, then inserts one per whole triple of the column spec.
    void RebuildColumns();
    void DeleteAllColumns();
    // The column spec position of the first column of that name (ASCII case ignored); -1 when none.
    int FindColumn(LPCSTR name) const { return m_spec.Find(name); }

    void AddExtendedStyle(DWORD style);
    // Takes the selected state off every item; answers the item count.
    int ClearSelection();
    // The first item whose data word is data; -1 when none.
    int FindItemByData(DWORD_PTR data) const;

    // A locked column refuses width dragging; FALSE for an index outside 0..255.
    BOOL SetColumnLock(int index, BOOL locked);
    BOOL IsColumnLocked(int index) const;

    // The list's header once attached (a list attached to a dialog's control).
    CListHeaderCtrl& GetListHeader() { return m_header; }

    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    void PreSubclassWindow() override;

private:
    CListHeaderCtrl m_header;
    ColumnSpec m_spec;
    ColumnLockFlags m_columnLocks;
};
