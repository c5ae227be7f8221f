#pragma once
#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/CRect.h"

// A memory device context over one rectangle of a target: drawing uses the
// target's co-ordinates and reaches the target in one copy when the object
// goes away. On a printer it draws on the target directly.
class COffscreenDC : public CDC {
public:
    COffscreenDC(CDC* target, const RECT& rect);
    ~COffscreenDC() override;

    bool IsBuffered() const { return m_buffered; }

    BOOL PtVisible(int x, int y) const override;
    BOOL RectVisible(const RECT* rect) const override;
    BOOL TextOut(int x, int y, LPCSTR text, int count) override;
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                    const INT* widths) override;
    CSize TabbedTextOut(int x, int y, LPCSTR text, int count, int tabCount, const INT* tabs,
                        int tabOrigin) override;
    int DrawText(LPCSTR text, int count, RECT* rect, UINT format) override;
    BOOL GrayString(CBrush* brush, GRAYSTRINGPROC output, LPARAM data, int count, int x, int y, int width,
                    int height) override;
    int Escape(int escape, int count, LPCSTR input, void* output) override;

private:
    CBitmap m_bitmap;
    HGDIOBJ m_oldBitmap = nullptr;
    CDC* m_target = nullptr;
    CRect m_rect;
    bool m_buffered = false;
};
