#pragma once
#include "framework/CGameChatView.h"

// The framework's chat pane; after each line it was given, the text of its log
// goes into the client's log, where the end-to-end tests read it.
class CTableChatView : public CGameChatView {
public:
    CTableChatView();

    void ShowNotice(const char* markup) override;
    void OnChatReceived(const void* data, size_t size) override;
    void OnLookerArrived(const PlayerRecord& record) override;
    void OnLookerLeft(const PlayerRecord& record) override;
    void OnPlayerEntered(const PlayerRecord& record) override;
    void OnPlayerLeft(const PlayerRecord& record) override;

private:
    void LogText(const char* why);
};
