#pragma once
// Draws the table state's information corner into the table view: the level
// and base score while a hand runs and the trump call's card corners, in the
// layout the state gives. Windows only; the table view owns the font, the
// card area the face images and their mask.

#include <windows.h>

#include <functional>

class CBitmap;
class CDC;
class CFont;
class CGameState;

class CGameInfoPainter {
public:
    struct Resources {
        CFont* font = nullptr;                   // the seat board's 16-pixel regular font
        std::function<CBitmap*(int face)> face;  // a card face (71 x 96) by face index
        CBitmap* mask = nullptr;                 // the faces' mask
    };

    // Into dc at the view's top left: transparent background, yellow text, the
    // call's corners through the mask (mask ANDed, image ORed).
    static void DrawInfo(CDC* dc, const CGameState& state, bool gamePlaying, const Resources& resources);
    // Repaints the corner of the view window in one blit: the view's background
    // (drawBackground into a memory bitmap of the view's size), then the corner.
    static void RedrawInfo(HWND view, const CGameState& state, bool gamePlaying, const Resources& resources,
                           const std::function<void(CDC*)>& drawBackground);
};
