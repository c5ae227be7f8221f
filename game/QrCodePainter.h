#pragma once
// Drawing the table's two-dimensional code.

#include <windows.h>

class QrCodeMatrix;

// The symbol as a bitmap compatible with dc (the view's screen context),
// modulePixels x modulePixels a module; nullptr when there is no symbol.
HBITMAP CreateQrCodeBitmap(HDC dc, const QrCodeMatrix& code, int modulePixels = 8);

// The symbol fitted into the rectangle: white, with whole-pixel modules and a
// quiet margin of two modules, centred. False (and only the white) when the
// rectangle is too small for one pixel a module or there is no symbol.
bool DrawQrCode(HDC dc, const RECT& rect, const QrCodeMatrix& code);
