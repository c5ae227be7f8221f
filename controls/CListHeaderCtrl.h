#pragma once
#include "platform/CHeaderCtrl.h"

// The header of a column-spec list. It keeps a sort column and direction for
// owner-drawn items; no owner sets either, so it draws as the platform's header.
class CListHeaderCtrl : public CHeaderCtrl {
public:
    int GetSortColumn() const { return m_sortColumn; }
    int GetSortDirection() const { return m_sortDirection; }

private:
    int m_sortColumn = -1; // none
    int m_sortDirection = 0;
};
