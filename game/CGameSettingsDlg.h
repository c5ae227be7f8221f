#pragma once
#include <string>

#include "game/GameOptions.h"
#include "platform/CDialog.h"

// The modal dialog of the game's four options: quiet, the banker's colour,
// refusing watch requests and drag selection. OK keeps the changes (the
// caller stores them); Cancel, or a cancelled colour chooser, keeps the old.
class CGameSettingsDlg : public CDialog {
public:
    explicit CGameSettingsDlg(const GameOptions& options, CWnd* parent = nullptr);

    // After OK the values chosen, otherwise the ones given.
    const GameOptions& GetOptions() const { return m_options; }
    COLORREF GetBankerColour() const { return m_form.bankerColour; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    // The platform's colour chooser, full-open, from colour; false when cancelled.
    virtual bool ChooseColour(COLORREF& colour);

private:
    void OnBankerColour();

    GameOptions m_options;
    GameSettingsForm m_form;
};

// The options into the game's settings file with the platform's private-profile
// write; false when a key could not be written.
bool WriteGameOptions(const GameOptions& options, const std::string& iniPath);
