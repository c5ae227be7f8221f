/*
 * Creates GDI fonts and hands each new handle to Attach. The point size way fills a LOGFONT and
 * goes through CreateFontIndirect.
 */
#include "platform/CFont.h"
#include "platform/CDC.h"
#include "platform/TempMaps.h"

#include <cstring>

BOOL CFont::CreateFontIndirect(const LOGFONTA* logFont)
{
    return Attach(::CreateFontIndirectA(logFont));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCSTR faceName)
{
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSize10, LPCSTR faceName, CDC* dc)
{
    HDC hdc = dc ? dc->m_hDC : ::GetDC(nullptr);
    LOGFONTA lf{};
    // A negative height means the character height without internal leading. 720 is 72 points to
    // the inch times ten: a pointSize10 of 90 at 96 dots per inch gives 90 * 96 / 720 = 12, stored
    // as -12.
    lf.lfHeight = -::MulDiv(pointSize10, ::GetDeviceCaps(hdc, LOGPIXELSY), 720);
    lf.lfCharSet = DEFAULT_CHARSET;
    if (faceName) ::lstrcpynA(lf.lfFaceName, faceName, LF_FACESIZE);
    // Only the screen's context, obtained above, is released; a caller's stays with the caller.
    if (!dc) ::ReleaseDC(nullptr, hdc);
    return CreateFontIndirect(&lf);
}

CFont* CFont::FromHandle(HFONT h)
{
    return TempHandleMap<CFont, HGDIOBJ>::Get(h, [](CFont& o, HGDIOBJ x) { o.m_hObject = x; });
}
