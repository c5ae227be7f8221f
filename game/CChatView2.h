#pragma once
// The chat row's empty stand-in when the chat pane cannot be made: no data, no controls.

#include "framework/CGameFormView.h"

class CChatView2 : public CGameFormView {
public:
    static constexpr UINT kTemplateId = 259;
    CChatView2() : CGameFormView(kTemplateId) {}
    ~CChatView2() override;
};
