#pragma once
// The game's skin settings: the framework's, and the operations pane's button
// placement of the skin's section "DLGBAR".

#include "framework/CSkinSettings.h"

class CLevelUpSkinSettings : public CSkinSettings {
public:
    static constexpr char kSection[] = "DLGBAR";
    static constexpr int kDefaultTopOffset = 0;
    static constexpr int kDefaultInterval = 4;

    ~CLevelUpSkinSettings() override;

    // "BTNTopOffset" and "BTNInterval"; the defaults without a skin file or key.
    int GetButtonTopOffset() const;
    int GetButtonInterval() const;
};
