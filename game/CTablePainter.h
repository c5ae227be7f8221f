#pragma once
// The base of everything that draws on the table view. Drawing is indexed by
// screen position, not by chair: 0 left, 1 top, 2 right, 3 bottom (the local
// user), position = (chair - own chair + 3) mod 4, so the chair after the own
// one (turn order runs to the next lower chair) sits at the left.

#include "game/ITableSurface.h"

class CTablePainter {
public:
    static constexpr int kPositions = 4;
    static constexpr int kPlateLength = 220;
    static constexpr int kPlateThickness = 24;

    explicit CTablePainter(const ITableSurface* surface = nullptr) : m_surface(surface) {}
    virtual ~CTablePainter();

    void SetSurface(const ITableSurface* surface) { m_surface = surface; }
    const ITableSurface* GetSurface() const { return m_surface; }

    // The table view's client size; 0 without a surface.
    int GetViewWidth() const;
    int GetViewHeight() const;
    int GetPlateLength() const { return kPlateLength; }
    int GetPlateThickness() const { return kPlateThickness; }

    // -1 for a chair or position outside 0..3, or without a surface.
    int ChairToPosition(int chair) const;
    int PositionToChair(int position) const;
    // The same for a given own chair; -1 when it is outside 0..3 as well.
    static int ChairToPosition(int chair, int ownChair);
    static int PositionToChair(int position, int ownChair);
    // The position the deal passes to from this one: (position + 3) mod 4; -1 outside 0..3.
    static int NextPosition(int position);
    // Positions 0 and 2 give (1, 3), 1 and 3 give (0, 2); others leave both untouched.
    static void GetPositionOrientation(int position, int& first, int& second);

private:
    const ITableSurface* m_surface;
};
