/*
 * Paints the texts and card corners that LayOutInfoCorner places, either into a given device
 * context or straight onto a window. RedrawInfo builds the picture in a memory bitmap, background
 * first and DrawInfo over it, then copies just the corner to the screen. DrawInfo puts back the
 * font, background mode and text colour it changed, so the caller's context keeps its settings.
 */
#include "game/CGameInfoPainter.h"

#include "game/CGameState.h"
#include "game/GameInfoCorner.h"
#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/CFont.h"

void CGameInfoPainter::DrawInfo(CDC* dc, const CGameState& state, bool gamePlaying, const Resources& resources)
{
    if (!dc || !dc->GetSafeHdc())
        return;
    const InfoCornerLayout layout = LayOutInfoCorner(state, gamePlaying);
    CFont* oldFont = resources.font && resources.font->m_hObject ? dc->SelectObject(resources.font) : nullptr;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(InfoCorner::kTextColour);
    for (const InfoCornerText& text : layout.texts)
        dc->TextOut(text.x, text.y, text.text);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    if (oldFont)
        dc->SelectObject(oldFont);

    if (layout.icons.empty() || !resources.face || !resources.mask || !resources.mask->m_hObject)
        return;
    CDC source;
    if (!source.CreateCompatibleDC(dc))
        return;
    for (const InfoCornerIcon& icon : layout.icons) {
        CBitmap* face = resources.face(icon.face);
        if (!face || !face->m_hObject)
            continue;
        // The AND clears the target where the mask is black, and the OR then fills in the face. In
        // the reverse order the AND would wipe out the face just drawn.
        CBitmap* old = source.SelectObject(resources.mask);
        dc->BitBlt(icon.x, icon.y, InfoCorner::kIconWidth, InfoCorner::kIconHeight, &source, 0, 0, SRCAND);
        source.SelectObject(face);
        dc->BitBlt(icon.x, icon.y, InfoCorner::kIconWidth, InfoCorner::kIconHeight, &source, 0, 0, SRCPAINT);
        source.SelectObject(old);
    }
}

void CGameInfoPainter::RedrawInfo(HWND view, const CGameState& state, bool gamePlaying, const Resources& resources,
                                  const std::function<void(CDC*)>& drawBackground)
{
    if (!view || !IsWindow(view))
        return;
    const RECT corner = {0, 0, InfoCorner::kRedrawWidth, InfoCorner::kRedrawHeight};
    InvalidateRect(view, &corner, FALSE);
    RECT client = {};
    GetClientRect(view, &client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    HDC windowDc = GetDC(view);
    if (!windowDc)
        return;
    CDC* screen = CDC::FromHandle(windowDc);
    CDC memory;
    CBitmap buffer;
    // The bitmap is made compatible with the screen, because a new memory context holds a
    // one-pixel monochrome bitmap and would give a monochrome buffer.
    if (memory.CreateCompatibleDC(screen) && buffer.CreateCompatibleBitmap(screen, client.right, client.bottom)) {
        CBitmap* old = memory.SelectObject(&buffer);
        if (drawBackground)
            drawBackground(&memory);
        DrawInfo(&memory, state, gamePlaying, resources);
        screen->BitBlt(0, 0, corner.right, corner.bottom, &memory, 0, 0, SRCCOPY);
        // The buffer must be out of the context before both are destroyed, since a selected bitmap
        // cannot be deleted.
        memory.SelectObject(old);
    }
    ReleaseDC(view, windowDc);
}
