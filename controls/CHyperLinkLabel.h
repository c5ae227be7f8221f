#pragma once
#include <string>

#include "platform/CFont.h"
#include "platform/CStatic.h"
#include "platform/CToolTipCtrl.h"

// A static text that looks and behaves like a link: its own text colour, a
// hover colour while the mouse is over it (the label holds the capture then),
// a hand cursor and a tooltip with its text. A click reaches the parent as
// STN_CLICKED; the label opens nothing itself. Owners attach it to a static
// control of their dialog (SubclassDlgItem).
class CHyperLinkLabel : public CStatic {
public:
    CHyperLinkLabel();
    ~CHyperLinkLabel() override;

    // hover -1 (as a COLORREF) stands for the system highlight colour.
    void SetColors(COLORREF link, COLORREF visited, COLORREF hover = static_cast<COLORREF>(-1));
    // A copy of cursor is kept; none leaves the cursor to the window below.
    void SetLinkCursor(HCURSOR cursor);

    bool IsHovering() const { return m_hovering; }
    const std::string& GetUrl() const { return m_url; }

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    void PreSubclassWindow() override;

private:
    COLORREF TextColour() const;
    void TrackHover(LPARAM lp);
    void Redraw();

    COLORREF m_linkColour = RGB(0, 0, 238);
    COLORREF m_visitedColour = RGB(85, 26, 139);
    COLORREF m_hoverColour;
    bool m_hovering = false;
    bool m_visited = false;   // no owner marks a label visited
    bool m_underline = false; // no owner asks for an underlined label
    std::string m_url;
    CFont m_font;
    HCURSOR m_linkCursor = nullptr;
    CToolTipCtrl m_toolTip;
};
