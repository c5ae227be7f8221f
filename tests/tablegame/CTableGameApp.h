#pragma once
#include <memory>

#include "framework/CGameApp.h"
#include "framework/CGameNotifyHandler.h"
#include "framework/CSkinSettings.h"
#include "framework/ICountdownBoxOps.h"
#include "platform/CSingleDocTemplate.h"
#include "transport/GameConnection.h"

// The tests' game: the framework's start-up, its notification handler and the
// frame with the framework's panes. Test hooks come from the environment:
// HZQ_KEEPALIVE_SECONDS shortens the keep-alive, HZQ_TEST_CLOCK=1 starts the
// table's clock once the table is entered (a hand is running).
class CTableGameApp : public CGameApp, public ICountdownBoxOps {
public:
    CTableGameApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    CSkinSettings* GetSkinSettings() override { return &m_skin; }
    CGameConnection* GetConnection() override { return &m_connection; }
    CGameNotifyHandler* GetNotifyHandler() override { return &m_handler; }
    // The notification handler's boxes go through the frame.
    void ShowModelessBox(const ModelessBoxRequest& request) override;

private:
    CSkinSettings m_skin;
    CGameConnection m_connection{nullptr, 0, 0, 0};
    CGameNotifyHandler m_handler{*this, *this};
    std::unique_ptr<CSingleDocTemplate> m_docTemplate;
};
