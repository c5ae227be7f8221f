/*
 * Adapts the game's connection to the request interface that the table view calls, so the view
 * depends on the interface alone. Nearly every method forwards its arguments and returns the
 * connection's answer unchanged; RequestStart also chooses the message and fills its record.
 */
#pragma once
// The table view's requests over the game's connection.

#include "game/CLevelUpConnection.h"
#include "game/TableViewHosts.h"

class CTableViewRequests : public ITableViewRequests {
public:
    explicit CTableViewRequests(CLevelUpConnection& connection) : m_connection(connection) {}

    bool CallTrump(int card, int count) override { return m_connection.CallTrump(card, count); }
    bool Bury(std::string& text, const int (&cards)[8]) override { return m_connection.Bury(text, cards); }
    bool RequestStart(std::string& text, bool serverSeats) override;
    bool FinishTrumpCalling() override { return m_connection.FinishTrumpCalling(); }
    bool BuryAuto(std::string& text, int chair) override { return m_connection.BuryAuto(text, chair); }
    // The list in corrected, the next chair and the lead flag are references handed straight
    // through, so whatever the connection writes there reaches the caller.
    bool PlayCards(const int (&cards)[kHandListSize], int (&corrected)[kHandListSize], int& nextChair,
                   bool& leads) override
    {
        return m_connection.PlayCards(cards, corrected, nextChair, leads);
    }
    bool RequestAutoPlay(int chair) override { return m_connection.RequestAutoPlay(chair); }
    bool AskToWatchCards() override { return m_connection.AskToWatchCards(); }
    bool RequestTableInfo() override { return m_connection.RequestTableInfo(); }
    bool ExchangeWithBottom(std::span<const int> given, std::span<const int> taken, int chair) override
    {
        return m_connection.ExchangeWithBottom(given, taken, chair);
    }
    bool ReportTimeout(int chair) override { return m_connection.ReportTimeout(chair); }
    bool AnswerPresenceCheck() override { return m_connection.AnswerPresenceCheck(); }
    bool RequestTableAlt(std::string& text) override { return m_connection.SendCode201302(text); }

private:
    // Held by reference and not owned, so the connection must outlive this object.
    CLevelUpConnection& m_connection;
};
