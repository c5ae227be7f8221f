#pragma once
#include "platform/CView.h"

// The view of the game's single-document start: the frame's pane until the
// game's own panes take its place.
class CGameView : public CView {
public:
    CGameView() = default;

    void OnDraw(CDC* dc) override;
};
