#pragma once
#include <unknwn.h>

#include "platform/CBitmap.h"
#include "platform/CDC.h"
#include "platform/CFormView.h"

class CGameApp;

// The base of every pane of the main frame: a form view whose border lies outside its
// parent, that never erases its background and remembers its client size.
class CGameFormView : public CFormView {
public:
    explicit CGameFormView(UINT templateId) : CFormView(templateId) {}
    ~CGameFormView() override;

    // SW_HIDE tells the skin library first, so it drops its picture of the pane.
    virtual void ShowPane(int showCommand);
    // Invalidates the whole client area and paints it at once.
    virtual void Repaint();
    virtual CGameApp* GetApp() const;

    int GetClientWidth() const { return m_clientWidth; }
    int GetClientHeight() const { return m_clientHeight; }
    // An interface the pane keeps; released when the pane is destroyed.
    void HoldInterface(IUnknown* held);

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    // False, changing nothing, for a zero width or height or the stored size;
    // otherwise the size is stored and the answer is true.
    virtual bool OnSize(UINT type, int cx, int cy);
    // The skin library's call before a pane is hidden.
    virtual void SkinBeforeHide();

    int m_clientWidth = 0;
    int m_clientHeight = 0;
    // Back buffer of the panes that paint double-buffered.
    CDC m_backDC;
    CBitmap m_backBitmap;

private:
    void ReleaseHeld();
    IUnknown* m_held = nullptr;
};
