#pragma once
#include <string>

#include "controls/ImageButtonGeometry.h"
#include "platform/CButton.h"
#include "platform/CToolTipCtrl.h"

class CDC;

// An owner-drawn push button with an icon left of its caption, a background
// colour by state, a flat look with hover tracking (or the raised 3D look), an
// optional check-box mode and a tooltip. A click is handled here first and then
// reaches the parent as the ordinary BN_CLICKED. The setters answer the codes
// of ImageButtonGeometry.h.
class CImageButton : public CButton {
public:
    CImageButton();
    ~CImageButton() override;

    // Icons from the resources (0 = none), at their own size.
    int SetIconIds(UINT hotId, UINT normalId);
    // The button owns the icons from now on; a null icon is none.
    int SetIcons(HICON hot, HICON normal);
    int SetFlat(BOOL flat, BOOL repaint = TRUE);
    int SetPressedStyle(int style, BOOL repaint = TRUE);
    // Only in check-box mode.
    int SetCheck(BOOL checked, BOOL repaint = TRUE);
    BOOL GetCheck() const { return m_checked; }
    int SetDefaultColors(BOOL repaint = TRUE);
    int SetColor(int index, COLORREF colour, BOOL repaint = TRUE);
    // kImageButtonBadColourIndex when index is out of range; colour 0 otherwise.
    int GetColor(int index, COLORREF* colour) const;
    int ShadeColor(int index, int shade, BOOL repaint = TRUE);
    // Nothing happens for no text.
    int SetTooltipText(LPCSTR text, BOOL activate = TRUE);

    bool IsHovering() const { return m_hovering; }
    bool IsCheckBox() const { return m_checkBox; }
    bool IsDefault() const { return m_default; }

    void DrawItem(DRAWITEMSTRUCT* dis) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    void PreSubclassWindow() override;

    virtual void DrawBackground(CDC* dc, const CRect& rect);
    // Flat buttons call it while pressed or hovered; draws nothing here.
    virtual int DrawBorder(CDC* dc, const CRect& rect);
    virtual void DrawIcon(CDC* dc, BOOL hasCaption, const CRect& item, CRect* caption, BOOL pressed,
                          BOOL disabled);
    virtual void DrawCaption(CDC* dc, BOOL hasCaption, const CRect& item, CRect* caption, BOOL pressed,
                             BOOL disabled);

    void CancelHover();

private:
    struct ButtonIcon {
        HICON icon = nullptr;
        int width = 0;
        int height = 0;
    };

    void InitToolTip();
    void Repaint(BOOL repaint);
    void TrackHover(WPARAM wp, LPARAM lp);
    void FreeIcons();
    void DrawRaisedEdges(CDC* dc, const CRect& rect);

    int m_marginX = 3;
    int m_pressedOffsetX = 1;
    int m_pressedOffsetY = 1;
    bool m_flat = true;
    bool m_hovering = false;
    bool m_pressed = false;
    bool m_focused = false;
    bool m_disabled = false;
    bool m_default = false;
    bool m_checkBox = false;
    bool m_drawBorder = true;
    bool m_drawFlatFocus = false;
    COLORREF m_colours[kImageButtonColourCount] = {};
    CToolTipCtrl m_toolTip;
    bool m_alwaysTrack = true;
    bool m_checked = false;
    int m_buttonType = 31;
    ButtonIcon m_hotIcon;
    ButtonIcon m_normalIcon;
};
