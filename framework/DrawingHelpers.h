#pragma once
// Drawing and measuring helpers shared by the framework's and the game's
// windows. Each leaves the device context's selected objects as it found them.

#include <windows.h>

#include <string>

#include "platform/CSize.h"

class CDC;
class CFont;
class CBitmap;

// n x the screen's pixels per logical inch / 96, toward zero; each factor
// is measured on first use and kept.
int ScaleX(int n);
int ScaleY(int n);

// The text's size in that font.
CSize GetTextExtent(CDC* dc, CFont* font, const std::string& text);

// A solid 1-pixel line from (x1, y) to (x2, y).
void DrawHLine(CDC* dc, COLORREF colour, int x1, int x2, int y);
void DrawLine(CDC* dc, COLORREF colour, int width, int x1, int y1, int x2, int y2);

// Copies the source rectangle leaving out every pixel of the key colour.
void DrawTransparent(CDC* target, int x, int y, int w, int h, CDC* source, int sx, int sy, COLORREF key);
void DrawTransparentBitmap(CDC* target, int x, int y, int w, int h, CBitmap* bitmap, COLORREF key);
// Copies the image rectangle through a monochrome mask whose set bits are
// transparent.
void DrawMaskedImage(CDC* target, int x, int y, int w, int h, CBitmap* image, CBitmap* mask, int sx, int sy);

// Tiles the bitmap over the rectangle with the tiles aligned to the origin,
// so that (x, y) shows bitmap pixel (x mod width, y mod height); without a
// bitmap the rectangle is filled with the colour.
void TileBitmap(CDC* dc, const RECT& rect, CBitmap* bitmap, COLORREF colour);
