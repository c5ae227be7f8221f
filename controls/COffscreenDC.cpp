/*
 * Collects drawing in a bitmap and copies it to the target on destruction. The constructor picks
 * the mode: a printer's handle is attached directly, other targets get a memory context, and
 * m_buffered tells the destructor whether to copy and delete or only detach. The target must
 * outlive this object, because the final copy goes to it.
 */
#include "controls/COffscreenDC.h"
#include "platform/CBrush.h"

namespace {

bool IsPrinter(CDC* dc)
{
    return dc && dc->GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER;
}

} // namespace

COffscreenDC::COffscreenDC(CDC* target, const RECT& rect) : m_target(target), m_rect(rect)
{
    if (!target || !target->m_hDC) return;
    if (IsPrinter(target)) {
        Attach(target->m_hDC); // borrowed, given back on destruction
        return;
    }
    if (!CreateCompatibleDC(target)) return;
    // The bitmap is made from the target because a new memory context holds a monochrome one.
    if (!m_bitmap.CreateCompatibleBitmap(target, m_rect.Width(), m_rect.Height())) {
        DeleteDC();
        return;
    }
    // The old bitmap is kept to be selected back, as a selected bitmap can't be deleted. For a
    // rectangle starting at 100, 50 the window origin then maps that point to bitmap pixel 0, 0.
    m_oldBitmap = ::SelectObject(m_hDC, m_bitmap);
    ::SetWindowOrgEx(m_hDC, m_rect.left, m_rect.top, nullptr);
    m_buffered = true;
}

COffscreenDC::~COffscreenDC()
{
    if (m_buffered) {
        ::BitBlt(m_target->m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left,
                 m_rect.top, SRCCOPY);
        ::SelectObject(m_hDC, m_oldBitmap);
        DeleteDC();
    } else {
        Detach();
    }
    m_bitmap.DeleteObject();
}

BOOL COffscreenDC::PtVisible(int x, int y) const
{
    return ::PtVisible(m_hDC, x, y);
}

BOOL COffscreenDC::RectVisible(const RECT* rect) const
{
    return ::RectVisible(m_hDC, rect);
}

BOOL COffscreenDC::TextOut(int x, int y, LPCSTR text, int count)
{
    return ::TextOutA(m_hDC, x, y, text, count);
}

BOOL COffscreenDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                              const INT* widths)
{
    return ::ExtTextOutA(m_hDC, x, y, options, rect, text, count, widths);
}

CSize COffscreenDC::TabbedTextOut(int x, int y, LPCSTR text, int count, int tabCount, const INT* tabs,
                                  int tabOrigin)
{
    const LONG r = ::TabbedTextOutA(m_hDC, x, y, text, count, tabCount, tabs, tabOrigin);
    // The system packs the width in the low word and the height in the high word.
    return CSize(LOWORD(r), HIWORD(r));
}

int COffscreenDC::DrawText(LPCSTR text, int count, RECT* rect, UINT format)
{
    return ::DrawTextA(m_hDC, text, count, rect, format);
}

BOOL COffscreenDC::GrayString(CBrush* brush, GRAYSTRINGPROC output, LPARAM data, int count, int x, int y,
                              int width, int height)
{
    return ::GrayStringA(m_hDC, brush ? static_cast<HBRUSH>(*brush) : nullptr, output, data, count, x, y, width,
                         height);
}

int COffscreenDC::Escape(int escape, int count, LPCSTR input, void* output)
{
    return ::Escape(m_hDC, escape, count, input, output);
}
