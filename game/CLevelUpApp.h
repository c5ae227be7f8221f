#pragma once
#include <memory>

#include "framework/CGameApp.h"
#include "framework/CSkinSettings.h"
#include "platform/CSingleDocTemplate.h"
#include "transport/GameConnection.h"

// The level-up game's application: the framework's start-up, then the main
// window of the single-document start, shown maximised and announced to the hall.
class CLevelUpApp : public CGameApp {
public:
    CLevelUpApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    CSkinSettings* GetSkinSettings() override { return &m_skin; }
    CGameConnection* GetConnection() override { return &m_connection; }

private:
    CSkinSettings m_skin;
    CGameConnection m_connection{nullptr, 0, 0, 0};
    std::unique_ptr<CSingleDocTemplate> m_docTemplate;
};
