#pragma once
// The game's chat pane: the framework's pane with the game's face button icon
// and background, and the game-event lines of a hand (its start, a player
// ready, trump and banker, watch permissions). Names in the lines are shown as
// plain text; a user id the application does not hold gives an empty name.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/CGameChatView.h"

class CGameState;
class HallPlayerTable;

class CChatView : public CGameChatView {
public:
    static constexpr UINT kTemplateId = 147;
    static constexpr UINT kFaceButtonIcon = 152;
    static constexpr int32_t kGreyColour = 8421504;
    static constexpr int32_t kWatchLineColour = 2906200;

    CChatView();
    ~CChatView() override;

    // A new hand (211040): the round, the level played and the base score.
    virtual void AddRoundLine(const CGameState& state);
    // A player pressed start (201160): the record's first integer is his user id.
    virtual void AddStartedLine(const void* data, size_t size);
    // The bottom went to the banker (225105): who called trump and who is banker.
    virtual void AddTrumpAndBankerLine(const CGameState& state);
    // Six integers: granting user, room, table, chair, watcher (byte 16), allowed (byte 20).
    virtual void AddWatchPermissionLine(const void* data, size_t size);

    // The lines as appended; empty for a record too short to read.
    std::string RoundLine(const CGameState& state) const;
    std::string StartedLine(const void* data, size_t size) const;
    std::string TrumpAndBankerLine(const CGameState& state) const;
    std::string WatchPermissionLine(const void* data, size_t size) const;

    void OnInitialUpdate() override;

protected:
    // The application's player records; null without an application.
    virtual const HallPlayerTable* GetPlayerTable() const;
    void AppendLine(const std::string& line);
};
