#pragma once
#include "controls/CFixHtmlView.h"

// A web view used as a child control of a dialog or form: it takes the place of
// a static control of the template, belongs to its owner (it is not deleted with
// its window) and keeps out of a frame's view activation.
class CHtmlCtrl : public CFixHtmlView {
public:
    CHtmlCtrl() = default;

    // Puts the view where the parent's static control id is, with that id, and
    // removes the static; FALSE, and no window, when the parent has no such control.
    BOOL CreateFromStatic(UINT id, CWnd* parent);

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    void PostNcDestroy() override;
};
