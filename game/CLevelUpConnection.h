#pragma once
// The game's connection to the server: the framework's connection with the card
// game's requests. Every record starts with the table header of the
// application's user and chair; the application gives the chairs' user ids and
// the table state through IGameConnectionHost. Senders that wait look at the
// reply's code and check its data's size before reading it. User-interface
// thread only.

#include <cstdint>
#include <span>
#include <string>

#include "rules/CardCodes.h"
#include "rules/GameRequests.h"
#include "rules/HandRecords.h"
#include "transport/GameConnection.h"

class CLevelUpConnection : public CGameConnection {
public:
    static constexpr int kPlayTimeoutSeconds = 10;

    CLevelUpConnection(const uint8_t* key, int32_t keyBits, int32_t cipherFlags, int32_t compressionFlags);
    ~CLevelUpConnection() override;

    int TimeoutSeconds(int32_t code) override;

    // 201160, not waited for: the caller's block unchanged; the text is emptied first.
    using CGameConnection::RequestStart;
    bool RequestStart(std::string& text, const TableRequestRecord& block);
    // 225000: a call of count (1 or 2) copies of card, or a pass (count 0); true when accepted.
    // A card outside 0..107 or a count outside 0..2 is not sent.
    bool CallTrump(int card, int count);
    // 225000: calling is over.
    bool FinishTrumpCalling();
    // 225005: the eight cards buried; true when accepted.
    bool Bury(std::string& text, const int (&cards)[8]);
    // 225005: an automatic bury for the banker's chair.
    bool BuryAuto(std::string& text, int chair);
    // 221080: the listed cards of a 33-entry list (-1 padded). Accepted: nextChair
    // and leads take the reply. Refused with the cards to play instead: they go to
    // corrected (-1 padded), the result is false. Otherwise nothing is touched.
    bool PlayCards(const int (&cards)[kHandListSize], int (&corrected)[kHandListSize], int& nextChair, bool& leads);
    // 221080 without cards for the absent player at chair, not waited for.
    bool RequestAutoPlay(int chair);
    // 221050 and 221052, not waited for.
    bool AskToWatchCards();
    bool SetWatchPermission(int32_t watcherUserId, bool allow);
    // 201140: a whole table-info reply replaces the application's table state.
    bool RequestTableInfo();
    // 401000: up to four cards given for as many taken (lists -1 padded); two
    // empty lists pass. Lists of more than four cards are not sent.
    bool ExchangeWithBottom(std::span<const int> given, std::span<const int> taken, int chair);
    // 400006: the reason cut to 63 bytes on a character boundary; not waited for.
    bool AskToQuit(const char* reason);
    // 400007, not waited for.
    bool AnswerQuitRequest(int32_t requesterUserId, bool agree);
    // 401034: the clock of chair ran out; not waited for.
    bool ReportTimeout(int chair);
    // 401036: the answer to the server's presence check; not waited for.
    bool AnswerPresenceCheck();

private:
    // Sends size bytes of a record; replyCode and reply take the answer when waited for.
    bool Send(std::string& text, int32_t code, const void* record, int32_t size, int wait, int32_t& replyCode,
              GameReplyData& reply, int32_t& replySize);
    bool Post(int32_t code, const void* record, int32_t size);
    // Waits for the answer; true when the server accepted the record.
    bool SendAccepted(std::string& text, int32_t code, const void* record, int32_t size);
    // Posts a zeroed Record with the table's header and what fill adds; false without an application.
    template <typename Record, typename Fill>
    bool PostTableRecord(int32_t code, Fill fill);
    // The table state the application keeps; null when it keeps none of the record's size.
    TableInfoRecord* TableState();
};
