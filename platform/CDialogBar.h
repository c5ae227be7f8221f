#pragma once
#include "platform/CDialog.h"
#include "platform/CSize.h"

class CFrameWnd;

// Control bar styles (kept by the bar, not in the window's style).
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
// Accepted and kept; this layer shows no tool tips or fly-by texts for bars.
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;

// A control bar made from a dialog template, docked at one side of its frame.
// Its size is the template's: docked at the top or bottom it takes the
// template's height and the frame's whole width, at the left or right the
// template's width and the whole height that is left. It answers the frame's
// WM_SIZEPARENT while it is visible; a hidden bar takes no space.
//
// The bar is a modeless child dialog (keyboard navigation as in a dialog).
// Enter and Escape do not hide it. The commands of its controls go on to the
// frame's OnCommand. Bordered sides get a one-pixel shadow line inside the bar.
class CDialogBar : public CDialog {
public:
    CDialogBar() = default;

    // barStyle: one CBRS_ALIGN_* (CBRS_TOP when none) with CBRS_BORDER_* and
    // the other CBRS_* bits. The frame lays itself out again afterwards.
    BOOL Create(CWnd* parent, UINT templateId, DWORD barStyle, UINT id);

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD barStyle);
    // The template's size in pixels.
    CSize GetDefaultSize() const { return m_sizeDefault; }
    CFrameWnd* GetParentFrame() const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    DWORD m_dwStyle = 0;
    CSize m_sizeDefault{0, 0};

private:
    void OnSizeParent(LPARAM lp);
    void DrawBorders(HDC dc);
};
