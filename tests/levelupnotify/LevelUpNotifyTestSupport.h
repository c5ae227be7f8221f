/*
 * Turns each call the game's user interface gets into one line of text in a shared list, so that a
 * test can check what was called, with what and in which order. The application fake owns the
 * frame fake, which owns the six pane fakes and hands each out, or null, as its flags say. The
 * table and chat fakes also hold the table state by reference and write its values as they stand
 * at the call, so a line shows whether the state had changed before the view was told. List and
 * state must outlive the fakes.
 */
#pragma once
// Stand-ins for the game's application, frame and panes that write each call
// they get into the framework stand-ins' list, with the fields of the records
// they are handed, and a whole rig around one handler and one table state.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/CGameState.h"
#include "game/CLevelUpNotifyHandler.h"
#include "game/ICardAreaOps.h"
#include "game/ILevelUpAppOps.h"
#include "game/ILevelUpChatViewOps.h"
#include "game/ILevelUpFrameOps.h"
#include "game/ILevelUpPlayerViewOps.h"
#include "game/ILevelUpTableViewOps.h"
#include "game/IPointsPaneOps.h"
#include "game/ISeatBoardOps.h"
#include "rules/GameNotifyRecords.h"
#include "tests/notify/NotifyTestSupport.h"

namespace levelupnotifytest {

using notifytest::Calls;
using notifytest::Data;

// Joins the first n numbers with commas and no spaces, so 3, -1, 7 gives "3,-1,7"; an n of zero or
// less gives an empty text. The list must hold at least n entries, as nothing here checks it.
inline std::string Words(const int32_t* list, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i ? "," : "") + std::to_string(list[i]);
    return text;
}

// Puts a space before each value, so "cardarea.SetSeatMark" with chair 2 becomes
// "cardarea.SetSeatMark 2". Expected lines in a test must match this spacing exactly.
inline std::string Line(const std::string& what, std::initializer_list<int32_t> values)
{
    std::string text = what;
    for (int32_t v : values)
        text += " " + std::to_string(v);
    return text;
}

// True when every entry from `from` on is -1.
inline bool EmptyFrom(const int32_t* list, int from, int size)
{
    // With `from` at or past `size` the loop does not run and the answer is true, so a completely
    // filled list passes.
    for (int i = from; i < size; ++i)
        if (list[i] != kNoCard)
            return false;
    return true;
}

// Writes scalar fields through Line and lists through Words, and keeps whole copies of the three
// card records whose fields a test may want to look at beyond the text.
class FakeGameTableView : public ILevelUpTableViewOps {
public:
    FakeGameTableView(Calls& calls, const CGameState& state) : m_calls(calls), m_state(state) {}

    void OnPlayerReady(const PlayerReadyRecord& r) override
    {
        m_calls.push_back(Line("tableview.OnPlayerReady", {r.chair}));
    }
    void UpdateReadyMarks(const ReadyFlagsRecord& r) override
    {
        m_calls.push_back("tableview.UpdateReadyMarks " + Words(r.flags, 4));
    }
    // What the view sees of the state when it is told.
    void OnNewHand() override
    {
        // These values come from the state and not from an argument, so a caller that tells the
        // view before it updates the state leaves the old round or phase in the line.
        m_calls.push_back(Line("tableview.OnNewHand", {m_state.GetRound(), m_state.GetPhaseFlags()}));
    }
    void OnTrumpCalled() override
    {
        m_calls.push_back(Line("tableview.OnTrumpCalled", {m_state.GetCallerChair(), m_state.GetCallCard(),
                                                           m_state.GetCallCount()}));
    }
    void OnBottomToBanker() override
    {
        m_calls.push_back(Line("tableview.OnBottomToBanker", {m_state.GetBankerChair(), m_state.GetPhaseFlags()}));
    }
    void OnBottomBuried(const BottomBuriedRecord& r) override
    {
        // All the bottom's entries are written, the empty ones too, so the line has the same
        // number of values however many cards were buried.
        m_calls.push_back("tableview.OnBottomBuried " + Words(r.bottom, kInfoBottomEntries));
        // The hook runs after the line is in the list, so whatever it sets off is listed behind
        // the call that caused it. Without a hook the call is only recorded.
        if (onBuried)
            onBuried();
    }
    void OnExchangeResult(const ExchangeResultRecord& r) override
    {
        // All four places of both lists are written whatever givenCount says, so a place that
        // should have stayed empty shows up in the line.
        m_calls.push_back(Line("tableview.OnExchangeResult", {r.header.chair, r.givenCount}) + " " +
                          Words(r.given, 4) + " " + Words(r.taken, 4));
    }
    void OnExchangeFinished() override
    {
        m_calls.push_back(Line("tableview.OnExchangeFinished", {m_state.GetPhaseFlags()}));
        // As with the buried bottom, the line comes first and the hook second, which keeps the
        // list in the order of cause and effect.
        if (onExchangeFinished)
            onExchangeFinished();
    }
    void OnCardsPlayed(const CardsPlayedRecord& r) override
    {
        // Seven fields come before the cards, the last of them the count, which also sets how many
        // cards Words reads. The count must therefore not exceed the record's card array.
        m_calls.push_back(Line("tableview.OnCardsPlayed", {r.chair, r.nextChair, r.leadsNewTrick, r.cardsLeft,
                                                           r.cardType, r.placeInTrick, r.count}) +
                          " " + Words(r.cards, r.count));
        // A copy, since the reference is only sure to be good during the call. A later play
        // overwrites it, so it holds the latest one.
        lastPlay = r;
    }
    void OnTrickOver(const TrickOverRecord& r) override
    {
        m_calls.push_back(Line("tableview.OnTrickOver", {r.winner}) + " " + Words(r.points, 4));
    }
    void OnHandShown(const HandShownRecord& r) override
    {
        m_calls.push_back(Line("tableview.OnHandShown", {r.chair, r.count}) + " " + Words(r.cards, r.count));
        lastShown = r;
    }
    void OnLookerHand(const LookerHandRecord& r) override
    {
        m_calls.push_back(Line("tableview.OnLookerHand", {r.chair, r.count}) + " " + Words(r.cards, r.count));
        lastLookerHand = r;
    }
    void OnLookerRefused(const WatchPermissionRecord& r) override
    {
        m_calls.push_back(Line("tableview.OnLookerRefused", {r.watcherUserId, r.allow}));
    }
    void OnRoundResult(const RoundResultRecord& r) override
    {
        m_calls.push_back(Line("tableview.OnRoundResult", {r.table.roundNumber, r.level.nextBanker}));
    }
    void ShowWaitingForTable() override { m_calls.push_back("tableview.ShowWaitingForTable"); }
    void AnswerPresenceCheck() override { m_calls.push_back("tableview.AnswerPresenceCheck"); }
    void Set2DCodeText(const std::string& text) override { m_calls.push_back("tableview.Set2DCodeText " + text); }
    void RedrawInfo() override { m_calls.push_back("tableview.RedrawInfo"); }

    // What the real view does next, for the course of a hand.
    std::function<void()> onBuried;
    // Both hooks are empty until a test sets them, and each is tested before it is called, as
    // calling an empty std::function throws.
    std::function<void()> onExchangeFinished;
    CardsPlayedRecord lastPlay{};
    HandShownRecord lastShown{};
    LookerHandRecord lastLookerHand{};

private:
    Calls& m_calls;
    // Const, so the fake can look at the table state but cannot change what the handler works on.
    const CGameState& m_state;
};

class FakeCardArea : public ICardAreaOps {
public:
    explicit FakeCardArea(Calls& calls) : m_calls(calls) {}
    void SetReferenceCard(int card) override { m_calls.push_back(Line("cardarea.SetReferenceCard", {card})); }
    void SetSeatMark(const SeatMarkRecord& r) override { m_calls.push_back(Line("cardarea.SetSeatMark", {r.chair})); }
    void EndSeatTurn(const SeatMarkRecord& r) override { m_calls.push_back(Line("cardarea.EndSeatTurn", {r.chair})); }

private:
    Calls& m_calls;
};

class FakeSeatBoard : public ISeatBoardOps {
public:
    explicit FakeSeatBoard(Calls& calls) : m_calls(calls) {}
    void StartBankerClock() override { m_calls.push_back("seatboard.StartBankerClock"); }

private:
    Calls& m_calls;
};

class FakePointsPane : public IPointsPaneOps {
public:
    explicit FakePointsPane(Calls& calls) : m_calls(calls) {}
    void ClearCapturedPoints() override { m_calls.push_back("pointspane.ClearCapturedPoints"); }
    void OnTableText(const std::string& address) override { m_calls.push_back("pointspane.OnTableText " + address); }

private:
    Calls& m_calls;
};

class FakeGameChatView : public ILevelUpChatViewOps {
public:
    FakeGameChatView(Calls& calls, const CGameState& state) : m_calls(calls), m_state(state) {}
    void AddStartedLine(const PlayerReadyRecord& r) override
    {
        // The chat line is recorded by user id, while the table view's line for the same record
        // type carries the chair.
        m_calls.push_back(Line("chatview.AddStartedLine", {r.userId}));
    }
    void AddRoundLine() override
    {
        // The level's name goes last because it is free text: round 2, base score 5 and a name X
        // give "chatview.AddRoundLine 2 5 X".
        m_calls.push_back(Line("chatview.AddRoundLine", {m_state.GetRound(), m_state.GetBaseScore()}) + " " +
                          m_state.GetLevelName());
    }
    void AddTrumpAndBankerLine() override
    {
        m_calls.push_back(Line("chatview.AddTrumpAndBankerLine", {m_state.GetCallerChair(), m_state.GetBankerChair()}));
    }
    void AddWatchPermissionLine(const WatchPermissionRecord& r) override
    {
        // The first number is the user in the record's header, the second the watcher the
        // permission is about, the third the answer.
        m_calls.push_back(Line("chatview.AddWatchPermissionLine", {r.header.userId, r.watcherUserId, r.allow}));
    }

private:
    Calls& m_calls;
    const CGameState& m_state;
};

class FakeGamePlayerView : public ILevelUpPlayerViewOps {
public:
    explicit FakeGamePlayerView(Calls& calls) : m_calls(calls) {}
    void UpdateFromResult(const RoundResultRecord& r) override
    {
        m_calls.push_back(Line("playerview.UpdateFromResult", {r.table.chairCount}));
    }
    void ShowWatchRequest(int32_t userId) override { m_calls.push_back(Line("playerview.ShowWatchRequest", {userId})); }
    void CreateQuitRequestPopup(int32_t userId, const std::string& reason) override
    {
        m_calls.push_back(Line("playerview.CreateQuitRequestPopup", {userId}) + " " + reason);
    }

private:
    Calls& m_calls;
};

// Holds the panes by value, so the pointers it gives out stay good as long as the frame lives. The
// getters leave no line in the list; only calls on the panes do.
class FakeGameFrame : public ILevelUpFrameOps {
public:
    FakeGameFrame(Calls& calls, const CGameState& state)
        : table(calls, state), area(calls), board(calls), points(calls), chat(calls, state), players(calls)
    {
    }
    ILevelUpTableViewOps* GetGameTableView() override { return hasTable ? &table : nullptr; }
    ICardAreaOps* GetCardArea() override { return hasArea ? &area : nullptr; }
    ISeatBoardOps* GetSeatBoard() override { return hasBoard ? &board : nullptr; }
    IPointsPaneOps* GetPointsPane() override { return hasPoints ? &points : nullptr; }
    ILevelUpChatViewOps* GetGameChatView() override { return hasChat ? &chat : nullptr; }
    ILevelUpPlayerViewOps* GetGamePlayerView() override { return hasPlayers ? &players : nullptr; }

    FakeGameTableView table;
    FakeCardArea area;
    FakeSeatBoard board;
    FakePointsPane points;
    FakeGameChatView chat;
    FakeGamePlayerView players;
    // Clearing a flag makes the matching getter return null, which lets a test take away one pane
    // and see how the handler does without it. The pane object itself stays and can still be
    // inspected.
    bool hasTable = true, hasArea = true, hasBoard = true, hasPoints = true, hasChat = true, hasPlayers = true;
};

class FakeGameApp : public ILevelUpAppOps {
public:
    // The frame is built from the constructor's arguments and not from m_calls, because it is
    // declared earlier and so is initialised before that member.
    FakeGameApp(Calls& calls, const CGameState& state) : frame(calls, state), m_calls(calls) {}
    void PlaySound(int id) override { m_calls.push_back(Line("game.PlaySound", {id})); }
    // The text must not be null, as it is appended as a C string. It is listed exactly as given,
    // line ends included.
    void ShowChatLine(const char* line) override { m_calls.push_back(std::string("game.ShowChatLine ") + line); }
    // A plain answer set by the test through rejectWatch. Asking the question is not recorded.
    bool IsRejectingWatchRequests() const override { return rejectWatch; }
    void BringMainWindowToFront() override { m_calls.push_back("game.BringMainWindowToFront"); }
    ILevelUpFrameOps* GetGameFrame() override { return hasFrame ? &frame : nullptr; }

    FakeGameFrame frame;
    bool rejectWatch = false;
    bool hasFrame = true;

private:
    Calls& m_calls;
};

}  // namespace levelupnotifytest
