#pragma once
#include <string>

#include "framework/CWaitBar.h"
#include "platform/CDialog.h"
#include "res/FrameworkDialogsRes.h"

// WM_USER+33204 to the waiting dialog: a new skin. wParam is a block made by
// NewSkinPathBlock holding the skin.ini path; the dialog frees it.
constexpr UINT WM_WAITING_SKIN_PATH = WM_USER + 33204;
constexpr size_t kSkinPathBlockSize = 260;

// A block of kSkinPathBlockSize bytes with path (cut to fit, always ended)
// for WM_WAITING_SKIN_PATH; freed with FreeSkinPathBlock.
char* NewSkinPathBlock(const std::string& path);
void FreeSkinPathBlock(char* block);

// The small modeless dialog that the communication thread shows while the
// user-interface thread waits for the server: a text on the skin's
// background over a moving wait bar. It lives on that thread and is reached
// from others only by messages. It also takes the hall's answers to signature
// requests (WM_COPYDATA kind 14), since the hall is told its window.
class CWaitingDlg : public CDialog {
public:
    static constexpr UINT_PTR kHideTimer = 100;
    static constexpr UINT kBarSpeedMs = 200;

    CWaitingDlg();
    ~CWaitingDlg() override;

    // Makes the hidden dialog from its template.
    BOOL Create(CWnd* parent);
    // Shows text; with seconds above 0 the dialog hides itself after that long,
    // otherwise it stays until Hide.
    void Show(const char* text, int seconds);
    void Hide();

    // Reads the stored skin.ini: the background picture and the bar colours.
    void LoadSkin();
    const std::string& GetSkinIniPath() const { return m_skinIniPath; }
    bool HasBackground() const { return m_background != nullptr; }
    CWaitBar& Bar() { return m_bar; }

    BOOL OnInitDialog() override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    // Keyboard keys do not close it: it has no buttons.
    void OnOK() override {}
    void OnCancel() override {}

private:
    void PaintBackground(HDC dc) const;
    void OnSkinPath(char* block);
    void OnCopyData(WPARAM sender, const COPYDATASTRUCT* data);
    void DeleteBackground();

    UINT_PTR m_hideTimer = 0;
    HBITMAP m_background = nullptr;
    CWaitBar m_bar;
    std::string m_skinIniPath;
};
