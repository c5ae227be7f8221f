/*
 * Maps chairs to screen positions and back, modulo four, relative to the chair the surface reports
 * as its own. The member overloads ask the surface anew at each call and hand over to the static
 * ones.
 */
#include "game/CTablePainter.h"

namespace {

bool InRange(int value)
{
    return value >= 0 && value < CTablePainter::kPositions;
}

}  // namespace

CTablePainter::~CTablePainter() = default;

int CTablePainter::GetViewWidth() const
{
    return m_surface ? m_surface->GetViewWidth() : 0;
}

int CTablePainter::GetViewHeight() const
{
    return m_surface ? m_surface->GetViewHeight() : 0;
}

int CTablePainter::ChairToPosition(int chair) const
{
    return m_surface ? ChairToPosition(chair, m_surface->GetOwnChair()) : -1;
}

int CTablePainter::PositionToChair(int position) const
{
    return m_surface ? PositionToChair(position, m_surface->GetOwnChair()) : -1;
}

int CTablePainter::ChairToPosition(int chair, int ownChair)
{
    if (!InRange(chair) || !InRange(ownChair))
        return -1;
    // Own chair 1: chair 0 gives (0 - 1 + 3 + 4) % 4 = 2, the right side.
    return (chair - ownChair + 3 + kPositions) % kPositions;
}

int CTablePainter::PositionToChair(int position, int ownChair)
{
    if (!InRange(position) || !InRange(ownChair))
        return -1;
    // Inverse of ChairToPosition: with own chair 1, position 2 gives (2 + 1 + 1) % 4 = 0.
    return (position + ownChair + 1) % kPositions;
}

int CTablePainter::NextPosition(int position)
{
    return InRange(position) ? (position + 3) % kPositions : -1;
}

void CTablePainter::GetPositionOrientation(int position, int& first, int& second)
{
    if (!InRange(position))
        return;
    if (position % 2 == 0) {
        first = 1;
        second = 3;
    } else {
        first = 0;
        second = 2;
    }
}
