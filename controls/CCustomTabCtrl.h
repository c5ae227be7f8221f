#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/CCustomTabItem.h"
#include "controls/TabStripLayout.h"
#include "platform/CBitmap.h"
#include "platform/CEdit.h"
#include "platform/CFont.h"
#include "platform/CWnd.h"

class CDC;

// The WM_NOTIFY record of the tab strip (wParam: the strip's control id),
// zero-filled; for a negative index only the header, index and point are set.
struct TabNotifyRecord {
    NMHDR hdr;
    int index;
    char text[32];
    uint32_t data;
    RECT textRect;
    int x;
    int y;
    int selected;
    int highlighted;
};

// Notification codes.
constexpr int kTabNotifyNoMemory = -1;
constexpr int kTabNotifyLeftDown = -2;
constexpr int kTabNotifyLeftDouble = -3;
constexpr int kTabNotifyRightDown = -5;
constexpr int kTabNotifyRightDouble = -6;
constexpr int kTabNotifySelected = 0;
constexpr int kTabNotifyHighlight = 1;
constexpr int kTabNotifyMoved = 2;
constexpr int kTabNotifyCopied = 3;
constexpr int kTabNotifyRename = 4; // a non-zero answer refuses the new label

constexpr UINT_PTR kTabRepeatTimer = 1;
constexpr UINT kTabRepeatTimerMs = 100;
constexpr DWORD kTabRepeatGapMs = 250;
constexpr UINT kTabRenameEditId = 1;

// A self-drawn strip of slanted, overlapping tabs with scroll buttons, an
// optional close button and in-place renaming; every click reaches the parent
// as a WM_NOTIFY with a TabNotifyRecord. The style bits of TabStripLayout.h
// (the window style's low word) switch its features on. Operations answer the
// result codes of TabStripLayout.h. The window class "CCustomTabCtrl" is
// registered by the first strip; when that fails, Create fails.
class CCustomTabCtrl : public CWnd {
public:
    static constexpr const char* kClassName = "CCustomTabCtrl";

    CCustomTabCtrl();
    ~CCustomTabCtrl() override;

    static BOOL RegisterWindowClass();
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int InsertItem(int index, LPCSTR label, uint32_t data = 0);
    int SetItemData(int index, uint32_t data);
    int SetCurSel(int index);
    int SelectItem(int index, BOOL byMouse, BOOL ctrl);
    int HighlightItem(int index, BOOL byMouse, BOOL ctrl);
    // Changes the window style and lays out again; answers 1.
    int ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    void SetControlFont(const LOGFONTA& font, BOOL redraw = TRUE);
    int EditLabel(int index, BOOL byMouse);
    // Asks the skin again for its "OperateBK" bitmap (the strip's own, the one
    // before deleted), as after each skin change; none paints black.
    void LoadSkinBackground();
    int HitTest(POINT client) const;
    void RecalcLayout(int mode, int index = -1);
    LRESULT NotifyParent(int code, int index, int x, int y);

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    int GetCurSel() const { return m_layout.selected; }
    std::string GetItemText(int index) const;
    uint32_t GetItemData(int index) const;
    bool IsItemHighlighted(int index) const;
    int GetFirstVisible() const { return m_layout.first; }
    int GetButtonState(TabButton button) const { return m_layout.buttons[button]; }
    const TabStripLayout& Layout() const { return m_layout; }
    CEdit* GetRenameEdit() const { return m_edit.get(); }
    HBITMAP GetBackground() const { return m_background; }

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;

protected:
    void PreSubclassWindow() override;
    // The millisecond clock of the scroll repeat.
    virtual DWORD TickCount() const;

    void PressAt(int hit, UINT keys, POINT p);
    void Paint(CDC* target);
    void DrawTab(CDC* dc, int index, CFont* font);
    void DrawGlyph(CDC* dc, int glyph, int x, int y);
    void TurnOnto(CDC* target, CBitmap& image, int w, int h);

private:
    void Prepare();        // geometry and label widths from the window
    void RebuildRegions(); // after the layout moved the tabs
    void Repaint();
    int LabelHeight() const;
    int MeasureLabel(const std::string& text) const;
    POINT ToStrip(POINT client) const;
    void OnRepeatTimer();
    void ReleaseButtons();
    void PlaceRenameEdit(const IntRect& rect);
    int RunRenameLoop(const std::string& oldLabel);
    void EndRename(const std::string* label);
    BOOL OnSizeParent(LPARAM lp);
    void CreateFonts(const LOGFONTA* font);

    CFont m_normalFont;
    CFont m_boldFont;
    TabStripLayout m_layout; // selection, first visible tab, button states, tab geometry
    int m_dropIndex = 0;
    int m_pressTarget = kTabHitNothing;
    DWORD m_lastRepeat = 0;
    CBitmap m_glyphs;
    std::unique_ptr<CEdit> m_edit;
    std::vector<std::unique_ptr<CCustomTabItem>> m_items;
    HBITMAP m_background = nullptr; // owned: deleted when replaced and with the strip
};
