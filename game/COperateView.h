#pragma once
// The operations pane at the top of the main frame's right column: four buttons
// over the skin's "OperateBK" tile with its corner ornament. The buttons'
// commands (1001 the game page, 1002 the settings, 1003 the service page,
// 1004 leaving) go on to the frame like every command a view does not handle.

#include "controls/SkinBitmaps.h"
#include "framework/CGameFormView.h"
#include "platform/CBitmap.h"

class CSkinSettings;

class COperateView : public CGameFormView {
public:
    static constexpr UINT kTemplateId = 257;
    static constexpr UINT kGamePageButton = 1001;
    static constexpr UINT kSettingsButton = 1002;
    static constexpr UINT kServiceButton = 1003;
    static constexpr UINT kQuitButton = 1004;
    static constexpr int kButtonCount = 4;
    static constexpr UINT kEnterGameMessage = WM_USER + 33201;
    static constexpr COLORREF kMarkKey = RGB(255, 0, 255);

    COperateView();
    ~COperateView() override;

    // The main frame's skin application: the application's skin library and settings.
    virtual void LoadSkin();
    // The bitmaps from skin, the button size and [DLGBAR] values from settings (if any).
    void LoadSkin(ISkinBitmaps& skin, const CSkinSettings* settings);
    // Four buttons of the button size, spread with equal gaps, centred vertically.
    void LayoutButtons(int cx, int cy);

    int GetButtonWidth() const { return m_buttonWidth; }
    int GetButtonHeight() const { return m_buttonHeight; }
    int GetButtonTopOffset() const { return m_buttonTopOffset; }
    int GetButtonInterval() const { return m_buttonInterval; }
    // Without "OperateBK" the pane is filled with this colour (the table's).
    void SetFillColour(COLORREF colour) { m_fillColour = colour; }

    void OnInitialUpdate() override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    bool OnSize(UINT type, int cx, int cy) override;
    void PaintBackground(CDC* dc);
    bool HasButtons() const;

    CBitmap m_background;
    CBitmap m_corner;
    int m_buttonWidth = 0;
    int m_buttonHeight = 0;
    int m_buttonTopOffset = 0;
    int m_buttonInterval = 4;
    COLORREF m_fillColour = RGB(0, 64, 0);
};
