#pragma once
// The test server's table of four: real clients on the chairs they enter,
// automatic players on the others. Every game request is judged by the rules;
// the hand's notifications go out in the order a client expects them, the
// clients at the table hear who takes a chair and who leaves one, the
// result is settled and the next hand starts once every chair is ready. A
// player's quit request goes to the others, and each answer to all but the
// one who gave it; a player asking whether the game runs hears so while a hand
// is played.
//
// Refused requests are answered with a failure (when they wait), logged and
// counted; they change nothing. Thread-safe: the server's thread gives the
// requests, the table's own clock thread acts for clients whose time ran out.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "framework/HallRecords.h"
#include "rules/GameNotifyRecords.h"
#include "tools/testserver/ServerAnswers.h"
#include "tools/testserver/TableRules.h"
#include "tools/testserver/TestGameServer.h"

namespace testserver {

// Where the table's notifications go: a client by its number at the server.
class ITableOutlet {
public:
    virtual ~ITableOutlet() = default;
    virtual void Notify(int client, int32_t code, const Bytes& data) = 0;
};

struct TableOptions {
    int roomId = 7;
    int tableNumber = 1;
    int players = 0;             // real clients the table waits for; the other chairs are automatic
    int turnMs = 0;              // a client's time for each turn before the server acts for it; 0 none
    int hands = 0;               // hands to play; 0 no limit
    std::set<int32_t> refused;   // request codes refused whatever they hold
    int throwingChair = -1;      // an automatic chair that leads with throws, which the rules may force down
    int quitChair = -1;          // an automatic chair that asks to quit when the first hand starts
    bool agreeToQuit = false;    // what the automatic chairs answer to a quit request
    int32_t lookerUserId = 0;    // a looker-on that asks each player to watch when a hand starts
    bool startsByItself = false; // each result but the last asks the clients to start the next hand themselves
    std::string codeText;        // the two-dimensional code's text, sent to every player as the first hand starts
    // A player whose enter request carries no brief of its own is named so, with its user id (as the test hall names it).
    std::string playerNamePrefix = "玩家";
};

class CTestTable {
public:
    static constexpr int kChairs = kInfoChairs;
    static constexpr int32_t kRefused = kReplyRequestFailed;
    static constexpr int32_t kAutomaticUserBase = 900000;   // the automatic chairs' user ids: base + chair

    CTestTable(const TableOptions& options, ITableOutlet& outlet);
    ~CTestTable();
    CTestTable(const CTestTable&) = delete;
    CTestTable& operator=(const CTestTable&) = delete;

    // The answer to one request; false for a code the table does not take.
    bool OnRequest(const ServerRequest& request, ServerAnswer& answer);
    // A client went away: the others hear it left, and its chair is played
    // automatically from now on.
    void OnClientGone(int client);
    // Starts a hand when no chair waits for a client (a table of automatic chairs).
    void Begin();
    // The clock thread that acts for clients whose time ran out (with a turn time).
    void StartClock();
    void StopClock();

    // Observations.
    std::vector<RoundResultRecord> Results() const;
    // Each hand's start as chair 0 saw it.
    std::vector<StartInfoRecord> Starts() const;
    std::vector<std::string> Refusals() const;
    bool Running() const;
    int ChairOf(int client) const;   // -1 for a looker-on or a stranger
    TableInfoRecord TableInfo(int chair) const;
    // Waits for a condition on the results (bounded).
    bool WaitForResults(std::size_t count, int timeoutMs) const;

private:
    struct Seat {
        int client = 0;          // 0: automatic
        int32_t userId = 0;
        PlayerBrief brief{};     // what the clients are told of the player
        bool ready = false;
        std::chrono::steady_clock::time_point deadline{};
    };
    struct Looker {
        int client = 0;
        int32_t userId = 0;
        int chair = 0;
        bool allowed = false;
    };

    bool Handle(const ServerRequest& request, ServerAnswer& answer);
    ServerAnswer Refuse(const ServerRequest& request, const std::string& why);
    ServerAnswer Enter(const ServerRequest& request);
    // The brief of the player a sound enter request names; false when it carries an unsound one.
    bool EntrantBrief(const ServerRequest& request, const EnterGameInfo& info, PlayerBrief& brief) const;
    ServerAnswer SeatChange(const ServerRequest& request);
    ServerAnswer Start(const ServerRequest& request);
    ServerAnswer Call(const ServerRequest& request);
    ServerAnswer Bury(const ServerRequest& request);
    ServerAnswer Exchange(const ServerRequest& request);
    ServerAnswer Play(const ServerRequest& request);
    ServerAnswer OtherRequest(const ServerRequest& request);

    // The accepted steps: each sends its notifications.
    bool DoCall(int chair, CallTrumpRequest call, std::string& why);
    bool DoBury(int chair, BuryRequest bury, std::string& why);
    bool DoExchange(int chair, const ExchangeRequest& exchange, std::string& why);
    // 1 recorded, -1 forced down (forced = the cards), 0 refused.
    int DoPlay(int chair, const PlayCardsRequest& play, int actorClient, PlayCardsReply& reply,
               CorrectedPlayReply& forced, std::string& why);
    void EndCallingIfDone();
    void Settle();
    void StartHandIfReady();
    // The automatic chairs act, and the server for the clients whose time ran out.
    void Advance();
    bool ActFor(int chair);
    bool IsAutomatic(int chair) const { return m_seats[chair].client == 0; }
    bool TimedOut(int chair) const;
    void RestartClocks();

    void Send(int client, int32_t code, const Bytes& data);
    void SendAll(int32_t code, const Bytes& data, int exceptClient = 0);
    void SendReadyFlags();
    // The chair's player is announced to every client but one.
    void AnnounceEntered(int chair, int exceptClient);
    void AnnounceLeft(int chair, int exceptClient);
    void SeatAutomatic(int chair);
    // The chair's client stood up or went away.
    void Vacate(int chair);
    TableRequestHeader HeaderOf(int chair) const;
    int LookerIndex(int client) const;
    void RunClock();

    const TableOptions m_options;
    ITableOutlet& m_outlet;

    mutable std::mutex m_lock;   // everything below
    mutable std::condition_variable m_changed;
    std::unique_ptr<CTableRules> m_rules;
    Seat m_seats[kChairs];
    std::vector<Looker> m_lookers;
    std::set<int32_t> m_entered;   // users that entered before: a re-enter gets the table
    bool m_seated = false;         // the rules know the players
    bool m_running = false;
    bool m_begun = false;
    int m_handsStarted = 0;
    bool m_quitAsked = false;
    std::vector<RoundResultRecord> m_results;
    std::vector<StartInfoRecord> m_starts;
    std::vector<std::string> m_refusals;

    std::thread m_clock;
    bool m_clockStop = false;
};

// Puts a table in front of a running server: the table answers its requests,
// its notifications go out through the server.
class CTableOutlet : public ITableOutlet {
public:
    explicit CTableOutlet(CTestGameServer& server) : m_server(server) {}
    void Notify(int client, int32_t code, const Bytes& data) override;

private:
    CTestGameServer& m_server;
};
void AttachTable(CTestGameServer& server, CTestTable& table);

}  // namespace testserver
