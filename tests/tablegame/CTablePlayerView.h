#pragma once
#include "framework/CGamePlayerView.h"

// The framework's player list; after each change of its rows, the rows go into
// the client's log, where the end-to-end tests read them.
class CTablePlayerView : public CGamePlayerView {
public:
    CTablePlayerView();

    void AddPlayer(const PlayerRecord& record) override;
    void RemovePlayerRow(const PlayerRecord& record) override;
    void OnLookerArrived(const PlayerRecord& record) override;
    void RemovePlayerAndRecord(PlayerRecord& record) override;
    // The rows as "name,cell,cell|..." of their first columns.
    void LogRows(const char* why);
};
