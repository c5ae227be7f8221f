#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>

#include "framework/NotifyRecords.h"
#include "tests/hallrecords/HallRecordsTestSupport.h"
#include "tests/levelupnotify/LevelUpNotifyTestSupport.h"

namespace levelupnotifytest {
namespace {

using hallrecordstest::EnterDataBuilder;
using hallrecordstest::MakeBriefEntry;
using hallrecordstest::MakeRecord;
using notifytest::FakeApp;

constexpr int32_t kTable = 7;
constexpr int32_t kEastId = 500;      // chair 0
constexpr int32_t kOwnId = 501;       // chair 1
constexpr int32_t kPlayerId = 502;    // chair 2
// In the expected chat lines the less-than sign of this name comes out in its full-width form, so
// the name cannot start a colour tag. The message box at the end of a table shows it unchanged.
constexpr int32_t kMarkupId = 503;    // chair 3, a name that looks like markup
constexpr int32_t kLookerId = 601;
constexpr int32_t kUnwelcomeId = 602;
constexpr int kOwnChair = 1;

// Trump suit spades at the level "3": the level card of spades.
constexpr int kSpades3 = 3 * 26 + 1;

// A looker value of 1 makes the record a looker-on at that chair instead of its player. The table
// number is set afterwards so that the users belong to the table the launch seat names.
PlayerRecord Seated(int32_t id, int32_t chair, const char* name, int32_t looker = 0)
{
    PlayerRecord r = MakeRecord(id, chair, name, looker);
    r.tableNumber = kTable;
    return r;
}

// The user at chair 1 of four, a looker-on, and an unwelcome user of the room.
void StoreTable(HallPlayerTable& players)
{
    // This makes chair 1 the user's own chair, which the seat mark cases depend on: a mark there
    // causes no call, a mark on another chair does.
    players.SetLaunchSeat(kOwnId, kTable, kOwnChair, 0);
    EnterDataBuilder b;
    b.chairs = {Seated(kEastId, 0, "东家"), Seated(kOwnId, 1, "我自己"), Seated(kPlayerId, 2, "甲"),
                Seated(kMarkupId, 3, "乙<c=255>")};
    // Chair -1 means that the user sits nowhere. The flag set below is why a watch request from
    // this user is expected to cause no call at all.
    PlayerRecord unwelcome = Seated(kUnwelcomeId, -1, "路人", 1);
    unwelcome.unwelcomeFlag = 1;
    b.others = {Seated(kLookerId, 2, "看客", 1), unwelcome};
    b.SetTitles("新手|入门|高手");
    const std::vector<uint8_t> bytes = b.Build();
    // The names in the expected chat lines come from this data, so a refusal here has to be
    // reported before the cases fail for a less obvious reason.
    ASSERT_EQ(players.StoreEnterData(bytes.data(), bytes.size()), EnterDataCheck::kAccepted);
}

// One handler with its state, the framework's stand-ins and the game's.
struct Rig {
    Rig()
    {
        StoreTable(app.players);
        // Level 2 with spades makes card 79 the level card of trumps, which the trump call case
        // expects as reference card.
        state.SetLevel(2);
        state.SetTrumpSuit(kSuitSpades);
    }
    // Passes the buffer with its real size, so a shortened Data reaches the handler as a short
    // notification.
    bool Send(int32_t code, const Data& data) { return handler.Dispatch(code, data.data(), data.size()); }

    Calls calls;
    FakeApp app{calls};
    CGameState state;
    FakeGameApp game{calls, state};
    CLevelUpNotifyHandler handler{app, app, game, state};
};

// Flattens the state into bytes for an equality check. The caller chairs and the auto-play count
// are appended because they are read through their own getters and not from the record.
std::vector<uint8_t> StateBytes(const CGameState& state)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&state.Record());
    std::vector<uint8_t> bytes(p, p + sizeof(TableInfoRecord));
    // A chair of -1 becomes 255 here, which is fine for a comparison and still differs from the
    // real chairs.
    for (int32_t chair : state.GetCallerChairs())
        bytes.push_back(uint8_t(chair));
    bytes.push_back(uint8_t(state.GetAutoPlayCount()));
    return bytes;
}

// --- records ------------------------------------------------------------------------

template <size_t N>
void FillNone(int32_t (&list)[N])
{
    // A zeroed record is not an empty one: code 0 is a real card, so unused places have to be set
    // to kNoCard by hand.
    for (int32_t& v : list)
        v = kNoCard;
}

// Builds a valid start record. The four times are all different, so a getter that reads the wrong
// one is noticed.
StartInfoRecord Start(int32_t round, int32_t banker, int32_t level = 2)
{
    StartInfoRecord s{};
    s.roundNumber = round;
    s.scoreBase = 200;
    s.banker = banker;
    // A banker of -1 is allowed and means still to be found. The current chair falls back to 0
    // then, so that the banker is the one unusual field.
    s.currentChair = banker < 0 ? 0 : banker;
    s.firstChair = 3;
    s.dealBanker = banker;
    s.trumpSuit = kSuitSpades;
    s.level = level;
    s.exchangeSeconds = 15;
    s.thinkSeconds = 20;
    s.trumpCallSeconds = 10;
    s.burySeconds = 30;
    FillNone(s.hand);
    // Gives each used place its own code, 0, 3, 6 up to 32 * 3 = 96; the places behind stay empty.
    for (int i = 0; i < kRecordHandUsed; ++i)
        s.hand[i] = i * 3;
    for (int32_t& l : s.levels)
        l = level;
    return s;
}

Data TrumpCalled(int32_t caller, int32_t card, int32_t count)
{
    TrumpCalledRecord r{};
    r.caller = caller;
    r.card = card;
    r.count = count;
    return Data::Of(r);
}

// Steps of 13 from 1 give the same rank from both copies of each suit: eight different valid
// codes, easy to recognise in an expected line.
constexpr int32_t kBottom[8] = {1, 14, 27, 40, 53, 66, 79, 92};

Data BottomToBanker(int32_t banker, int32_t caller, int32_t card, int32_t suit, int32_t count)
{
    BottomToBankerRecord r{};
    r.banker = banker;
    r.caller = caller;
    r.callCard = card;
    r.trumpSuit = suit;
    r.callCount = count;
    // The record has more bottom places than the eight cards copied next; the rest must read as
    // empty, which the expected text shows as -1.
    FillNone(r.bottom);
    std::memcpy(r.bottom, kBottom, sizeof kBottom);
    return Data::Of(r);
}

// Takes the codes as given, so a test can put an invalid one in. The list may not be longer than
// the record's bottom.
Data BottomBuried(std::initializer_list<int32_t> codes)
{
    BottomBuriedRecord r{};
    r.header.chair = 3;
    FillNone(r.bottom);
    int i = 0;
    for (int32_t c : codes)
        r.bottom[i++] = c;
    return Data::Of(r);
}

// The count is passed apart from the two lists, so that a malformed case can claim two cards while
// giving one. Each list has room for four codes.
Data Exchange(int32_t chair, int32_t count, std::initializer_list<int32_t> given, std::initializer_list<int32_t> taken)
{
    ExchangeResultRecord r{};
    r.header.chair = chair;
    r.givenCount = count;
    FillNone(r.given);
    FillNone(r.taken);
    int i = 0;
    for (int32_t c : given)
        r.given[i++] = c;
    i = 0;
    for (int32_t c : taken)
        r.taken[i++] = c;
    return Data::Of(r);
}

// Taking the array by reference to exactly eight codes fixes the size of the copy at compile time.
Data ExchangeFinished(const int32_t (&codes)[8])
{
    ExchangeFinishedRecord r{};
    std::memcpy(r.bottom, codes, sizeof codes);
    return Data::Of(r);
}

// A play as the server sends it: the head and exactly its cards.
Data Played(int32_t chair, int32_t next, int32_t leads, int32_t place, std::initializer_list<int32_t> cards,
            int32_t left = 20, int32_t type = 1)
{
    CardsPlayedRecord r{};
    r.chair = chair;
    r.nextChair = next;
    r.leadsNewTrick = leads;
    r.cardsLeft = left;
    r.cardType = type;
    r.placeInTrick = place;
    // The count is the full length of the list even if the copy below has to stop at the record's
    // limit.
    r.count = int32_t(cards.size());
    int i = 0;
    for (int32_t c : cards)
        if (i < kNotifyPlayCards)
            r.cards[i++] = c;
    // The buffer ends right behind the last card, at four bytes per code. An empty list leaves the
    // bare head, which is how the count 0 case is made.
    const size_t n = cards.size() < size_t(kNotifyPlayCards) ? cards.size() : size_t(kNotifyPlayCards);
    return Data::Of(r, offsetof(CardsPlayedRecord, cards) + n * 4);
}

Data HandShown(int32_t chair, std::initializer_list<int32_t> cards)
{
    HandShownRecord r{};
    r.chair = chair;
    r.count = int32_t(cards.size());
    int i = 0;
    for (int32_t c : cards)
        r.cards[i++] = c;
    // As with a play, the size follows the cards, so cutting a few bytes off makes the last card
    // incomplete.
    return Data::Of(r, offsetof(HandShownRecord, cards) + cards.size() * 4);
}

Data LookerHand(int32_t chair, int32_t count, int32_t first = 0)
{
    LookerHandRecord r{};
    r.chair = chair;
    r.count = count;
    for (int i = 0; i < count && i < kRecordHandUsed; ++i)
        r.cards[i] = first + i;
    // A count outside 0 to 33 adds no card bytes, so the record keeps its claim while the buffer
    // holds just the head.
    const size_t n = count > 0 && count <= kRecordHandUsed ? size_t(count) : 0;
    return Data::Of(r, offsetof(LookerHandRecord, cards) + n * 4);
}

Data Trick(int32_t winner, int32_t a, int32_t b, int32_t c, int32_t d)
{
    // The four values are points per chair, in chair order, and not card codes.
    TrickOverRecord r{winner, {a, b, c, d}};
    return Data::Of(r);
}

Data SeatMark(int32_t chair)
{
    SeatMarkRecord r{};
    r.chair = chair;
    return Data::Of(r);
}

Data WatchPermission(int32_t player, int32_t watcher, int32_t allow)
{
    // The user in the header is the player who decides; the watcher is the one let in or refused.
    WatchPermissionRecord r{};
    r.header.userId = player;
    r.watcherUserId = watcher;
    r.allow = allow;
    return Data::Of(r);
}

Data QuitRequest(int32_t id, const std::string& reason)
{
    QuitRequestRecord r{};
    r.userId = id;
    // A reason as long as the field fills it without a terminating zero. That is intended: one
    // case checks that the handler copes with it.
    std::memcpy(r.reason, reason.data(), std::min(reason.size(), sizeof r.reason));
    return Data::Of(r);
}

Data QuitReply(int32_t id, int32_t requester, int32_t agreed)
{
    QuitReplyRecord r{};
    // The user who answers and the user who asked are two fields, and both names appear in the
    // chat line.
    r.userId = id;
    r.requesterUserId = requester;
    r.agreed = agreed;
    return Data::Of(r);
}

RoundResultRecord Result(int32_t round, int32_t nextBanker)
{
    RoundResultRecord r{};
    r.table.chairCount = 4;
    r.table.roundNumber = round;
    // The finished hand's banker stays at 3, so a view given this field instead of the next banker
    // is noticed.
    r.table.banker = 3;
    FillNone(r.level.bottom);
    std::memcpy(r.level.bottom, kBottom, sizeof kBottom);
    r.level.nextBanker = nextBanker;
    // Without this the zeroed hands would look full of code 0 cards.
    for (auto& hand : r.game.hands)
        FillNone(hand);
    return r;
}

Data Text32(const std::string& text)
{
    // The text begins behind a head of 32 bytes, so a buffer of exactly 32 bytes holds no text at
    // all.
    return Data(32).Text(32, text);
}

// --- the table of notifications ------------------------------------------------------

struct NotifyCase {
    const char* name;
    int32_t code;
    Data data;
    // Compared as a whole: a missing, extra or reordered call fails the case. An empty list means
    // that no view may be told.
    Calls calls;
    // Runs on the fresh Rig before the state is copied, so whatever it sets counts as the starting
    // state and not as a change.
    std::function<void(Rig&)> prepare = nullptr;
    // The state it leaves; null when the state does not change.
    std::function<void(const Rig&)> check = nullptr;
};

std::vector<NotifyCase> NotifyCases()
{
    // Each character takes two bytes. The handler has to leave room for the terminator without
    // splitting a character, so it keeps 62 bytes, which is 31 characters.
    const std::string reason64 = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二";   // 64 bytes
    // Each case names its input, the calls it must cause and, if the state changes, a check of the
    // result. In the forced quit the loss of INT_MIN silver has no positive 32-bit counterpart, so
    // the expected 2147483648 needs a wider type. The box lists the gains of the three players who
    // stayed, 10, 11 and 12, and leaves out the one who quit.
    return {
        {"a player is ready", kNotifyPlayerReady, Data(16).Int(0, kPlayerId).Int(12, 2),
         {"chatview.AddStartedLine 502", "tableview.OnPlayerReady 2"}},
        {"a player is ready, no chat pane", kNotifyPlayerReady, Data(16).Int(0, kPlayerId).Int(12, 2),
         {"tableview.OnPlayerReady 2"}, [](Rig& r) { r.game.frame.hasChat = false; }},
        {"ready flags", kNotifyReadyFlags, Data(16).Int(4, 2).Int(8, 3), {"tableview.UpdateReadyMarks 0,2,3,0"}},
        {"ready flags without a main window", kNotifyReadyFlags, Data(16).Int(4, 2), {},
         [](Rig& r) { r.game.hasFrame = false; }},
        {"new hand", kNotifyNewHand, Data::Of(Start(5, 2, 3)),
         {"chatview.AddRoundLine 5 200 ４", "tableview.OnNewHand 5 532736", "pointspane.ClearCapturedPoints"},
         [](Rig& r) {
             // Flags of a hand that has ended. The last number of OnNewHand follows them: three
             // set flags give 532736, and the next case, which sets none, gives 0, although both
             // finish with the same phase.
             r.state.SetPhaseFlag(PhaseFlag::kPlaying | PhaseFlag::kExchanging | PhaseFlag::kSeatMark);
             r.state.SetCallCard(7);
             r.state.SetCallerChair(2);
         },
         [](const Rig& r) {
             // Equality and not a mask: the playing, exchanging and seat mark flags must all be
             // gone, not merely joined by the calling flag.
             EXPECT_EQ(r.state.GetPhaseFlags(), PhaseFlag::kCalling);
             EXPECT_TRUE(r.state.IsCalling());
             EXPECT_EQ(r.state.GetRound(), 5);
             EXPECT_EQ(r.state.GetBankerChair(), 2);
             EXPECT_EQ(r.state.GetLevel(), 3);
             // The call data of the hand before must be dropped, or its caller would seem to have
             // called in the new hand.
             EXPECT_EQ(r.state.GetCallerChair(), -1);
             EXPECT_EQ(r.state.GetCallCard(), -1);
             EXPECT_EQ(r.state.GetCallCount(), 0);
             // The last used place holds 32 * 3 = 96, and the one behind it must be empty and not
             // 0.
             EXPECT_EQ(r.state.Record().hand[32], 96);
             EXPECT_EQ(r.state.Record().hand[33], kNoCard);
         }},
        {"new hand with its banker still to be found", kNotifyNewHand, Data::Of(Start(2, -1)),
         {"chatview.AddRoundLine 2 200 ３", "tableview.OnNewHand 2 0", "pointspane.ClearCapturedPoints"}, nullptr,
         [](const Rig& r) {
             // The -1 is kept as it came and not replaced by a chair, because the call still has
             // to decide the banker.
             EXPECT_EQ(r.state.GetBankerChair(), -1);
             EXPECT_EQ(r.state.GetPhaseFlags(), PhaseFlag::kCalling);
         }},
        {"trump called", kNotifyTrumpCalled, TrumpCalled(2, 40, 1),
         {"cardarea.SetReferenceCard " + std::to_string(kSpades3), "tableview.RedrawInfo",
          "tableview.OnTrumpCalled 2 40 1"},
         nullptr,
         [](const Rig& r) {
             // The call is stored, but the reference card in the expected calls is still the spade
             // level card: the trump suit does not follow the called card at this point.
             EXPECT_EQ(r.state.GetCallerChair(), 2);
             EXPECT_EQ(r.state.GetCallCard(), 40);
             EXPECT_EQ(r.state.GetCallCount(), 1);
         }},
        {"trump called without a main window: the state still follows", kNotifyTrumpCalled, TrumpCalled(3, 41, 2), {},
         [](Rig& r) { r.game.hasFrame = false; },
         [](const Rig& r) {
             // The state must not depend on the window: no view is called, yet caller and count
             // are stored as usual.
             EXPECT_EQ(r.state.GetCallerChair(), 3);
             EXPECT_EQ(r.state.GetCallCount(), 2);
         }},
        {"bottom to the banker", kNotifyBottomToBanker, BottomToBanker(3, 2, 40, kSuitClubs, 1),
         {"game.PlaySound 2008", "tableview.OnBottomToBanker 3 8", "chatview.AddTrumpAndBankerLine 2 3"},
         [](Rig& r) { r.state.SetPhaseFlag(PhaseFlag::kCalling); },
         [](const Rig& r) {
             // The banker, trump suit and call data all come from this record, so a client that
             // saw no call before it still ends up with the right values.
             EXPECT_EQ(r.state.GetBankerChair(), 3);
             EXPECT_EQ(r.state.GetTrumpSuit(), kSuitClubs);
             EXPECT_EQ(r.state.GetCallCard(), 40);
             EXPECT_EQ(r.state.GetCallCount(), 1);
             EXPECT_EQ(r.state.GetCallerChair(), 2);
             // The burying phase replaces the calling phase; the two are never left set together
             // here.
             EXPECT_EQ(r.state.GetPhaseFlags(), PhaseFlag::kBurying);
             EXPECT_EQ(Words(r.state.Record().bottom, 10), "1,14,27,40,53,66,79,92,-1,-1");
         }},
        {"bottom to the banker when nobody called: one card is counted", kNotifyBottomToBanker,
         BottomToBanker(0, -1, kNoCard, kSuitJokers, 0),
         {"game.PlaySound 2008", "tableview.OnBottomToBanker 0 8", "chatview.AddTrumpAndBankerLine -1 0"}, nullptr,
         [](const Rig& r) {
             // The record says 0 cards and no caller, but the stored count is 1. The caller stays
             // -1 and tells the two situations apart.
             EXPECT_EQ(r.state.GetCallCount(), 1);
             EXPECT_EQ(r.state.GetCallerChair(), -1);
             EXPECT_EQ(r.state.GetTrumpSuit(), kSuitJokers);
         }},
        {"bury accepted", kNotifyBottomBuried, BottomBuried({1, 14, 27, 40, 53, 66, 79, 92}),
         {"tableview.OnBottomBuried 1,14,27,40,53,66,79,92,-1,-1"},
         [](Rig& r) { r.state.SetPhaseFlag(PhaseFlag::kBurying); },
         [](const Rig& r) { EXPECT_EQ(r.state.GetPhaseFlags(), 0); }},
        {"an exchange", kNotifyExchangeResult, Exchange(2, 2, {104, 105}, {5, 31}),
         {"tableview.OnExchangeResult 2 2 104,105,-1,-1 5,31,-1,-1"}},
        {"a pass in the exchange round", kNotifyExchangeResult, Exchange(0, 0, {}, {}),
         {"tableview.OnExchangeResult 0 0 -1,-1,-1,-1 -1,-1,-1,-1"}},
        {"exchange round over", kNotifyExchangeFinished, ExchangeFinished({2, 15, 28, 41, 54, 67, 80, 93}),
         {"seatboard.StartBankerClock", "tableview.OnExchangeFinished 524288"},
         [](Rig& r) { r.state.SetPhaseFlag(PhaseFlag::kExchanging | PhaseFlag::kSeatMark); },
         [](const Rig& r) {
             // Only the exchanging flag goes. The seat mark has its own on and off notifications
             // and must survive the end of the exchange.
             EXPECT_EQ(r.state.GetPhaseFlags(), PhaseFlag::kSeatMark);
             EXPECT_EQ(Words(r.state.Record().bottom, 8), "2,15,28,41,54,67,80,93");
         }},
        {"cards played", kNotifyCardsPlayed, Played(2, 1, 0, 2, {10, 36}, 19, 2),
         {"tableview.OnCardsPlayed 2 1 0 19 2 2 2 10,36"}},
        {"a throw of a whole hand", kNotifyCardsPlayed,
         Played(0, 0, 1, 1, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                             17, 18, 19, 20, 21, 22, 23, 24, 25, 52, 53, 54, 55, 56, 57, 58},
                0, 256),
         {"tableview.OnCardsPlayed 0 0 1 0 256 1 33 "
          "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,52,53,54,55,56,57,58"}},
        {"trick over", kNotifyTrickOver, Trick(3, 0, 10, 0, 25), {"tableview.OnTrickOver 3 0,10,0,25"}},
        {"a hand laid open", kNotifyHandShown, HandShown(0, {3, 4, 107}), {"tableview.OnHandShown 0 3 3,4,107"}},
        {"a looker-on's whole hand", kNotifyLookerHand, LookerHand(2, 33, 50),
         {"tableview.OnLookerHand 2 33 50,51,52,53,54,55,56,57,58,59,60,61,62,63,64,65,66,67,68,69,70,71,72,73,74,"
          "75,76,77,78,79,80,81,82"}},
        {"a looker-on's empty hand", kNotifyLookerHand, LookerHand(2, 0), {"tableview.OnLookerHand 2 0 "}},
        {"watch permission", kNotifyWatchPermission, WatchPermission(kPlayerId, kLookerId, 0),
         {"tableview.OnLookerRefused 601 0", "chatview.AddWatchPermissionLine 502 601 0"}},
        {"watch request", kNotifyWatchRequest, Data(4).Int(0, kLookerId), {"playerview.ShowWatchRequest 601"}},
        {"watch request from an unwelcome user", kNotifyWatchRequest, Data(4).Int(0, kUnwelcomeId), {}},
        {"watch request while the user refuses them", kNotifyWatchRequest, Data(4).Int(0, kLookerId), {},
         [](Rig& r) { r.game.rejectWatch = true; }},
        {"quit request", kNotifyQuitRequest, QuitRequest(kPlayerId, "有事先走"),
         {"playerview.CreateQuitRequestPopup 502 有事先走", "game.ShowChatLine  <c=2906200>甲请求退出 \r\n"}},
        {"quit request with a reason filling its field: cut before the last character", kNotifyQuitRequest,
         QuitRequest(kEastId, reason64),
         {"playerview.CreateQuitRequestPopup 500 " + reason64.substr(0, 62),
          "game.ShowChatLine  <c=2906200>东家请求退出 \r\n"}},
        {"quit request from a name like markup", kNotifyQuitRequest, QuitRequest(kMarkupId, "x"),
         {"playerview.CreateQuitRequestPopup 503 x", "game.ShowChatLine  <c=2906200>乙＜c=255>请求退出 \r\n"}},
        {"quit request without a player list", kNotifyQuitRequest, QuitRequest(kPlayerId, "x"),
         {"game.ShowChatLine  <c=2906200>甲请求退出 \r\n"}, [](Rig& r) { r.game.frame.hasPlayers = false; }},
        {"quit reply, agreed", kNotifyQuitReply, QuitReply(kPlayerId, kOwnId, 1),
         {"game.ShowChatLine  <c=2906200>甲答应我自己的退出请求 \r\n"}},
        {"quit reply, refused, by a name like markup", kNotifyQuitReply, QuitReply(kMarkupId, kPlayerId, 0),
         {"game.ShowChatLine  <c=2906200>乙＜c=255>拒绝甲的退出请求 \r\n"}},
        {"presence check", kNotifyPresenceCheck, Data(), {"tableview.AnswerPresenceCheck"}},
        {"seat mark on another chair", kNotifySeatMarkOn, SeatMark(0), {"cardarea.SetSeatMark 0"}, nullptr,
         [](const Rig& r) { EXPECT_EQ(r.state.GetPhaseFlags(), PhaseFlag::kSeatMark); }},
        {"seat mark on the own chair", kNotifySeatMarkOn, SeatMark(kOwnChair), {}},
        {"seat mark off", kNotifySeatMarkOff, SeatMark(0), {"cardarea.EndSeatTurn 0"},
         [](Rig& r) { r.state.SetPhaseFlag(PhaseFlag::kPlaying | PhaseFlag::kSeatMark); },
         [](const Rig& r) { EXPECT_EQ(r.state.GetPhaseFlags(), PhaseFlag::kPlaying); }},
        {"wait for a table", kNotifyWaitForTable, Data(), {"tableview.ShowWaitingForTable"}},
        {"table page", kNotifyTablePage, Text32("http://example.test/t?1"),
         {"pointspane.OnTableText http://example.test/t?1"}},
        {"table page without the points pane", kNotifyTablePage, Text32("http://example.test/t?1"), {},
         [](Rig& r) { r.game.frame.hasPoints = false; }},
        {"two-dimensional code", kNotify2DCodeText, Text32("LU-2024"), {"tableview.Set2DCodeText LU-2024"}},
        {"hand result", kNotifyRoundResult, Data::Of(Result(5, 1)),
         {"playerview.UpdateFromResult 4", "tableview.OnRoundResult 5 1"}},
        {"hand result after a player left: no next banker", kNotifyRoundResult, Data::Of(Result(6, -1)),
         {"playerview.UpdateFromResult 4", "tableview.OnRoundResult 6 -1"}},
        {"table over, a player left", kNotifyTableOver, Data(12).Int(4, 2),
         {"frame.SetTableLive 0", "table.ResetTable", "app.ShowWaitingText hide", "app.CloseConnection",
          "game.BringMainWindowToFront", "box 10 甲 已经离开，游戏结束。"}},
        {"table over, a forced quit with the smallest silver", kNotifyTableOver,
         Data(44).Int(4, 2).Int(8, 1).Int(20, -30).Int(24, INT_MIN).Int(32, 10).Int(36, 11).Int(40, 12),
         {"frame.SetTableLive 0", "table.ResetTable", "app.ShowWaitingText hide", "app.CloseConnection",
          "game.BringMainWindowToFront",
          "box 10 甲 已经强行退出，游戏结束。(扣除2147483648两,30分)\r\n东家 加 10分\r\n我自己 加 11分\r\n乙<c=255> 加 12分"}},
        {"a framework notification goes to the framework", kNotifyChat, Data(128), {"chat.OnChatReceived 128"}},
    };
}

TEST(LevelUpNotifyHandlerTest, EachNotificationLeavesItsStateAndCalls)
{
    for (const NotifyCase& c : NotifyCases()) {
        SCOPED_TRACE(c.name);
        Rig rig;
        if (c.prepare)
            c.prepare(rig);
        // Copied after prepare and before Send, so that the difference is the work of the one
        // notification.
        const std::vector<uint8_t> before = StateBytes(rig.state);
        EXPECT_TRUE(rig.Send(c.code, c.data));
        EXPECT_EQ(rig.calls, c.calls);
        // A case without a check promises an untouched state, which keeps an unexpected side
        // effect from going unnoticed.
        if (c.check)
            c.check(rig);
        else
            EXPECT_EQ(StateBytes(rig.state), before) << "the state changed";
    }
}

TEST(LevelUpNotifyHandlerTest, PlayedCardsPastTheCountReachTheViewEmpty)
{
    Rig rig;
    // The bytes after the two cards hold codes the count does not cover.
    Data data = Played(2, 1, 0, 2, {10, 36});
    // The two real cards take the first 8 bytes of the list, so these two codes sit right behind
    // them. Both are valid codes, so only the count can keep them out.
    data.Int(offsetof(CardsPlayedRecord, cards) + 8, 77).Int(offsetof(CardsPlayedRecord, cards) + 12, 78);
    ASSERT_TRUE(rig.Send(kNotifyCardsPlayed, data));
    ASSERT_EQ(rig.calls.size(), 1u);
    // The view receives a full-size record, so the places from index 2 on have to be cleared for
    // it.
    EXPECT_TRUE(EmptyFrom(rig.game.frame.table.lastPlay.cards, 2, kNotifyPlayCards));

    rig.calls.clear();
    // Three cards take 12 bytes, so the 99 is a fourth card that the count of 3 leaves out.
    Data hand = LookerHand(2, 3).Int(offsetof(LookerHandRecord, cards) + 12, 99);
    ASSERT_TRUE(rig.Send(kNotifyLookerHand, hand));
    ASSERT_EQ(rig.calls.size(), 1u);
    EXPECT_TRUE(EmptyFrom(rig.game.frame.table.lastLookerHand.cards, 3, kRecordHandUsed));
}

TEST(LevelUpNotifyHandlerTest, ASeatListWithAStartRecordStartsTheHand)
{
    Rig rig;
    SeatListRecord list{};
    list.tableNumber = kTable;
    list.count = 4;
    const int32_t ids[4] = {kEastId, kOwnId, kPlayerId, kMarkupId};
    for (int chair = 0; chair < 4; ++chair) {
        list.userIds[chair] = ids[chair];
        // The entries carry the same users and chairs as the stored table, so the list as such
        // changes nobody's place.
        list.entries[chair] = MakeBriefEntry(ids[chair], chair, "座");
        list.entries[chair].brief.tableNumber = kTable;
    }
    // The list is sent with four entries and not at its full size. The start record begins right
    // behind the last used entry, so its position depends on the count.
    const size_t used = offsetof(SeatListRecord, entries) + 4 * sizeof(PlayerBriefEntry);
    const StartInfoRecord start = Start(1, 0, kRankAce);
    Data data = Data::Of(list, used).Raw(used, &start, sizeof start);

    EXPECT_TRUE(rig.Send(kNotifySeatList, data));
    // The first four calls are the framework's work on the seat list and the last three are those
    // of a new hand. The order counts: the players must be in place before the hand starts. An ace
    // shows as such in the round line.
    const Calls expected = {"app.LoadChairPortraits",
                            "chat.OnSeatList " + std::to_string(data.size()),
                            "player.RefillChairs",
                            "table.OnSeatList",
                            "chatview.AddRoundLine 1 200 Ａ",
                            "tableview.OnNewHand 1 0",
                            "pointspane.ClearCapturedPoints"};
    EXPECT_EQ(rig.calls, expected);
    EXPECT_EQ(rig.state.GetPhaseFlags(), PhaseFlag::kCalling);
    EXPECT_EQ(rig.state.GetLevel(), kRankAce);

    // A first enter's list has nothing after its entries; a cut start record is refused.
    for (size_t tail : {size_t(0), sizeof start - 1}) {
        // The tails are nothing at all and a start record that lacks its last byte.
        SCOPED_TRACE(tail);
        Rig other;
        const std::vector<uint8_t> before = StateBytes(other.state);
        Data cut = Data::Of(list, used).Raw(used, &start, tail);
        EXPECT_TRUE(other.Send(kNotifySeatList, cut));
        // The seat list itself is valid in both cases, so its four framework calls still happen;
        // just the start of a hand is left out.
        EXPECT_EQ(other.calls.size(), 4u);
        EXPECT_EQ(StateBytes(other.state), before);
    }
}

// --- malformed notifications ---------------------------------------------------------

struct MalformedCase {
    const char* name;
    int32_t code;
    Data data;
};

// Takes the record by value, so each case changes its own copy and the shared valid record stays
// valid for the next one.
template <typename Record, typename Change>
Data With(Record r, Change change)
{
    change(r);
    return Data::Of(r);
}

std::vector<MalformedCase> MalformedCases()
{
    // These three valid notifications are the base of many cases: a case spoils one thing in a
    // copy, so the refusal can be traced to that one thing.
    const StartInfoRecord start = Start(3, 1);
    const RoundResultRecord result = Result(3, 1);
    const Data played = Played(2, 1, 0, 2, {10, 36});
    // Where the card list begins. The byte positions used with it are 4 for the chair, 8 for the
    // next chair, 20 for the cards left, 60 for the place in the trick and 80 for the count. The
    // hands laid open use the same start.
    const size_t cards = offsetof(CardsPlayedRecord, cards);
    // Short cases stop one byte before the required size. Where a count is too high, the buffer is
    // enlarged to match, so that the limit and not the length refuses it. In records of fixed size
    // the codes behind the used places are checked too, such as -2 at index 36 of the hand or 300
    // behind an exchange count of 1.
    return {
        {"player ready, short", kNotifyPlayerReady, Data(15)},
        {"player ready, chair 4", kNotifyPlayerReady, Data(16).Int(12, 4)},
        {"player ready, chair -1", kNotifyPlayerReady, Data(16).Int(12, -1)},
        {"ready flags, short", kNotifyReadyFlags, Data(15)},
        {"new hand, short", kNotifyNewHand, Data::Of(start, sizeof start - 1)},
        {"new hand, no data", kNotifyNewHand, Data()},
        {"new hand, banker 4", kNotifyNewHand, With(start, [](StartInfoRecord& s) { s.banker = 4; })},
        {"new hand, current chair -2", kNotifyNewHand,
         With(start, [](StartInfoRecord& s) { s.currentChair = -2; })},
        {"new hand, first chair 9", kNotifyNewHand,
         With(start, [](StartInfoRecord& s) { s.firstChair = 9; })},
        {"new hand, code 108 in the hand", kNotifyNewHand,
         With(start, [](StartInfoRecord& s) { s.hand[5] = 108; })},
        {"new hand, code -2 past the used hand", kNotifyNewHand,
         With(start, [](StartInfoRecord& s) { s.hand[36] = -2; })},
        {"hand result, short", kNotifyRoundResult, Data::Of(result, sizeof result - 1)},
        {"hand result, nine chairs", kNotifyRoundResult,
         With(result, [](RoundResultRecord& r) { r.table.chairCount = 9; })},
        {"hand result, negative chairs", kNotifyRoundResult,
         With(result, [](RoundResultRecord& r) { r.table.chairCount = -1; })},
        {"hand result, next banker 4", kNotifyRoundResult,
         With(result, [](RoundResultRecord& r) { r.level.nextBanker = 4; })},
        {"hand result, banker -2", kNotifyRoundResult,
         With(result, [](RoundResultRecord& r) { r.table.banker = -2; })},
        {"hand result, a bottom code 200", kNotifyRoundResult,
         With(result, [](RoundResultRecord& r) { r.level.bottom[3] = 200; })},
        {"hand result, a hand code 108", kNotifyRoundResult,
         With(result, [](RoundResultRecord& r) { r.game.hands[3][38] = 108; })},
        {"trick over, short", kNotifyTrickOver, Trick(1, 0, 0, 0, 0).Resize(19)},
        {"trick over, winner 4", kNotifyTrickOver, Trick(4, 0, 0, 0, 0)},
        {"trick over, winner -1", kNotifyTrickOver, Trick(-1, 0, 0, 0, 0)},
        {"table page, no text", kNotifyTablePage, Data(32)},
        {"table page, unterminated", kNotifyTablePage, Data(32).Fill(32, 40)},
        {"table page, empty address", kNotifyTablePage, Text32("")},
        {"table page, longer than its bound", kNotifyTablePage, Text32(std::string(kNotifyTextLimit, 'a'))},
        {"code text, unterminated", kNotify2DCodeText, Data(32).Fill(32, 10)},
        {"code text, short", kNotify2DCodeText, Data(31)},
        {"watch request, short", kNotifyWatchRequest, Data(3)},
        {"watch request, no user", kNotifyWatchRequest, Data(4)},
        {"watch permission, short", kNotifyWatchPermission, WatchPermission(kPlayerId, kLookerId, 1).Resize(23)},
        {"cards played, short head", kNotifyCardsPlayed, Data(cards - 1).Int(4, 2).Int(60, 1)},
        {"cards played, count 0", kNotifyCardsPlayed, Played(2, 1, 0, 2, {})},
        {"cards played, count 34", kNotifyCardsPlayed, Data(played).Int(80, 34).Resize(cards + 34 * 4)},
        {"cards played, count -1", kNotifyCardsPlayed, Data(played).Int(80, -1)},
        {"cards played, a card missing", kNotifyCardsPlayed, Data(played).Int(80, 3)},
        {"cards played, chair 4", kNotifyCardsPlayed, Data(played).Int(4, 4)},
        {"cards played, next chair 4", kNotifyCardsPlayed, Data(played).Int(8, 4)},
        {"cards played, code 108", kNotifyCardsPlayed, Data(played).Int(cards + 4, 108)},
        {"cards played, no card within the count", kNotifyCardsPlayed, Data(played).Int(cards, -1)},
        {"cards played, place 0", kNotifyCardsPlayed, Data(played).Int(60, 0)},
        {"cards played, place 5", kNotifyCardsPlayed, Data(played).Int(60, 5)},
        {"cards played, 34 cards left", kNotifyCardsPlayed, Data(played).Int(20, 34)},
        {"hand laid open, short", kNotifyHandShown, Data(cards - 1)},
        {"hand laid open, count 34", kNotifyHandShown, HandShown(0, {}).Int(80, 34).Resize(cards + 34 * 4)},
        {"hand laid open, chair -1", kNotifyHandShown, HandShown(-1, {1})},
        {"hand laid open, a card missing", kNotifyHandShown, HandShown(0, {1, 2}).Resize(cards + 7)},
        {"hand laid open, code 999", kNotifyHandShown, HandShown(0, {999})},
        {"looker's hand, short", kNotifyLookerHand, Data(11)},
        {"looker's hand, count past the hand", kNotifyLookerHand, LookerHand(2, 33).Int(8, 34).Resize(12 + 34 * 4)},
        {"looker's hand, count -1", kNotifyLookerHand, LookerHand(2, 0).Int(8, -1)},
        {"looker's hand, chair 4", kNotifyLookerHand, LookerHand(4, 1)},
        {"looker's hand, a card missing", kNotifyLookerHand, LookerHand(2, 3).Resize(12 + 11)},
        {"looker's hand, code -5", kNotifyLookerHand, LookerHand(2, 2).Int(16, -5)},
        {"bury accepted, short", kNotifyBottomBuried, BottomBuried({1, 2, 3, 4, 5, 6, 7, 8}).Resize(55)},
        {"bury accepted, code 108", kNotifyBottomBuried, BottomBuried({1, 2, 3, 4, 5, 6, 7, 108})},
        {"trump called, short", kNotifyTrumpCalled, TrumpCalled(2, 40, 1).Resize(23)},
        {"trump called, caller 4", kNotifyTrumpCalled, TrumpCalled(4, 40, 1)},
        {"trump called, caller -1", kNotifyTrumpCalled, TrumpCalled(-1, 40, 1)},
        {"trump called, no card", kNotifyTrumpCalled, TrumpCalled(2, -1, 1)},
        {"trump called, code 108", kNotifyTrumpCalled, TrumpCalled(2, 108, 1)},
        {"trump called, no cards shown", kNotifyTrumpCalled, TrumpCalled(2, 40, 0)},
        {"trump called, three cards shown", kNotifyTrumpCalled, TrumpCalled(2, 40, 3)},
        {"bottom to the banker, short", kNotifyBottomToBanker, BottomToBanker(3, 2, 40, 1, 1).Resize(63)},
        {"bottom to the banker, no banker", kNotifyBottomToBanker, BottomToBanker(-1, 2, 40, 1, 1)},
        {"bottom to the banker, banker 4", kNotifyBottomToBanker, BottomToBanker(4, 2, 40, 1, 1)},
        {"bottom to the banker, caller 4", kNotifyBottomToBanker, BottomToBanker(3, 4, 40, 1, 1)},
        {"bottom to the banker, suit 5", kNotifyBottomToBanker, BottomToBanker(3, 2, 40, 5, 1)},
        {"bottom to the banker, three shown", kNotifyBottomToBanker, BottomToBanker(3, 2, 40, 1, 3)},
        {"bottom to the banker, call code 108", kNotifyBottomToBanker, BottomToBanker(3, 2, 108, 1, 1)},
        {"bottom to the banker, bottom code 108", kNotifyBottomToBanker,
         BottomToBanker(3, 2, 40, 1, 1).Int(offsetof(BottomToBankerRecord, bottom) + 36, 108)},
        {"exchange over, short", kNotifyExchangeFinished, ExchangeFinished({1, 2, 3, 4, 5, 6, 7, 8}).Resize(35)},
        {"exchange over, code 108", kNotifyExchangeFinished, ExchangeFinished({1, 2, 3, 4, 5, 6, 7, 108})},
        {"quit request, short", kNotifyQuitRequest, QuitRequest(kPlayerId, "x").Resize(79)},
        {"quit request, no user", kNotifyQuitRequest, QuitRequest(0, "x")},
        {"quit reply, short", kNotifyQuitReply, QuitReply(kPlayerId, kOwnId, 1).Resize(23)},
        {"quit reply, no requester", kNotifyQuitReply, QuitReply(kPlayerId, 0, 1)},
        {"exchange, short", kNotifyExchangeResult, Exchange(2, 1, {104}, {5}).Resize(51)},
        {"exchange, chair 4", kNotifyExchangeResult, Exchange(4, 1, {104}, {5})},
        {"exchange, five cards", kNotifyExchangeResult, Exchange(2, 5, {104, 105, 106, 107}, {1, 2, 3, 4})},
        {"exchange, count -1", kNotifyExchangeResult, Exchange(2, -1, {}, {})},
        {"exchange, a given card missing", kNotifyExchangeResult, Exchange(2, 2, {104}, {5, 6})},
        {"exchange, taken code 108", kNotifyExchangeResult, Exchange(2, 1, {104}, {108})},
        {"exchange, a code past the count 300", kNotifyExchangeResult, Exchange(2, 1, {104, 300}, {5})},
        {"seat mark on, short", kNotifySeatMarkOn, SeatMark(0).Resize(19)},
        {"seat mark on, chair 4", kNotifySeatMarkOn, SeatMark(4)},
        {"seat mark off, short", kNotifySeatMarkOff, SeatMark(0).Resize(19)},
        {"seat mark off, chair -1", kNotifySeatMarkOff, SeatMark(-1)},
    };
}

TEST(LevelUpNotifyHandlerTest, MalformedNotificationsAreRefusedWithoutAChange)
{
    for (const MalformedCase& c : MalformedCases()) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // The flags are those that a valid bury, exchange end or seat mark notification would
        // clear. A handler that clears them before checking the record is caught by the comparison
        // below.
        rig.state.SetPhaseFlag(PhaseFlag::kBurying | PhaseFlag::kExchanging | PhaseFlag::kSeatMark);
        const std::vector<uint8_t> before = StateBytes(rig.state);
        // A refused notification still counts as handled, so the result is true and tells nothing
        // about the refusal. The empty call list and the unchanged state do.
        EXPECT_TRUE(rig.Send(c.code, c.data));
        EXPECT_EQ(rig.calls, Calls{});
        EXPECT_EQ(StateBytes(rig.state), before) << "the state changed";
    }
}

TEST(LevelUpNotifyHandlerTest, AMissingBufferIsRefusedWhateverSizeComesWithIt)
{
    // The codes cover records of fixed size, a list with a count and a text, which need different
    // length checks.
    for (int32_t code : {kNotifyNewHand, kNotifyCardsPlayed, kNotifyRoundResult, kNotifyTablePage, kNotifySeatMarkOn}) {
        SCOPED_TRACE(code);
        Rig rig;
        const std::vector<uint8_t> before = StateBytes(rig.state);
        // The size of 4096 would satisfy a plain length check for a record as small as the seat
        // mark's, so the pointer has to be tested as well.
        EXPECT_TRUE(rig.handler.Dispatch(code, nullptr, 4096));
        EXPECT_EQ(rig.calls, Calls{});
        EXPECT_EQ(StateBytes(rig.state), before);
    }
}

// The table is over whatever its record holds; only the box needs the fields.
TEST(LevelUpNotifyHandlerTest, AMalformedTableOverEndsTheTableWithoutItsBox)
{
    // These calls end the table and do not depend on the record. Bringing the window to the front
    // belongs to the box, so it is missing here.
    const Calls framework = {"frame.SetTableLive 0", "table.ResetTable", "app.ShowWaitingText hide",
                             "app.CloseConnection"};
    // The leaver's chair at byte 4 is needed for the name in the box, so it must be 0 to 3. A
    // forced quit, marked at byte 8, also needs the gains, which end at byte 44; the last case has
    // 43 bytes.
    const std::vector<std::pair<const char*, Data>> cases = {
        {"short", Data(11).Int(4, 2)},
        {"chair 4", Data(12).Int(4, 4)},
        {"chair -1", Data(12).Int(4, -1)},
        {"forced, short of its gains", Data(43).Int(4, 2).Int(8, 1)},
    };
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        Rig rig;
        EXPECT_TRUE(rig.Send(kNotifyTableOver, data));
        EXPECT_EQ(rig.calls, framework);
        // Checked apart from the calls, so that a box with other wording is not missed either.
        EXPECT_TRUE(rig.app.boxes.empty());
    }
}

// --- the course of a hand ------------------------------------------------------------

TEST(LevelUpNotifyHandlerTest, AHandFromItsStartToItsResult)
{
    Rig rig;
    auto& view = rig.game.frame.table;
    // What the card area and the table view do when the bury is accepted and the exchange ends.
    view.onBuried = [&] { rig.state.SetPhaseFlag(PhaseFlag::kExchanging); };
    view.onExchangeFinished = [&] { rig.state.SetPhaseFlag(PhaseFlag::kPlaying); };
    auto send = [&](int32_t code, const Data& data) {
        // Old calls are removed first, so the check for a non-empty list speaks for this
        // notification alone. Refused input would leave it empty.
        rig.calls.clear();
        EXPECT_TRUE(rig.Send(code, data));
        EXPECT_FALSE(rig.calls.empty()) << code;
    };

    rig.state.SetPhaseFlag(PhaseFlag::kPlaying);   // the previous hand's word
    send(kNotifyNewHand, Data::Of(Start(4, 3, 2)));
    EXPECT_TRUE(rig.state.IsCalling());
    EXPECT_EQ(rig.state.GetRound(), 4);

    send(kNotifyTrumpCalled, TrumpCalled(2, 27 + 1, 1));   // clubs "3"
    send(kNotifyTrumpCalled, TrumpCalled(0, 1, 2));        // diamonds "3", twice: overcalls
    // The later call replaces the earlier one completely, caller and count together.
    EXPECT_EQ(rig.state.GetCallerChair(), 0);
    EXPECT_EQ(rig.state.GetCallCount(), 2);

    send(kNotifyBottomToBanker, BottomToBanker(3, 0, 1, kSuitDiamonds, 2));
    // Both flags are asked for, since setting the new phase without clearing the old one would
    // leave two phases at once.
    EXPECT_TRUE(rig.state.IsBurying());
    EXPECT_FALSE(rig.state.IsCalling());

    send(kNotifyBottomBuried, BottomBuried({3, 16, 29, 42, 55, 68, 81, 94}));
    EXPECT_TRUE(rig.state.IsExchanging());
    EXPECT_FALSE(rig.state.IsBurying());

    send(kNotifyExchangeResult, Exchange(2, 1, {104}, {5}));
    // Two passes follow the one real exchange; a count of 0 is valid and still reaches the view.
    send(kNotifyExchangeResult, Exchange(1, 0, {}, {}));
    send(kNotifyExchangeResult, Exchange(0, 0, {}, {}));
    // Differs from the buried cards in its first place, 104 instead of 3, so the check at the end
    // can tell which of the two lists the state kept.
    const int32_t finalBottom[8] = {104, 16, 29, 42, 55, 68, 81, 94};
    send(kNotifyExchangeFinished, ExchangeFinished(finalBottom));
    // The handler has dropped the exchanging flag and the callback above has added the playing
    // flag.
    EXPECT_TRUE(rig.state.IsPlaying());
    EXPECT_FALSE(rig.state.IsExchanging());

    send(kNotifySeatMarkOn, SeatMark(2));
    // Masked, because the seat mark is added on top of the playing flag and does not replace it.
    EXPECT_EQ(rig.state.GetPhaseFlags() & PhaseFlag::kSeatMark, PhaseFlag::kSeatMark);
    // The turn runs 3, 2, 1, 0, and each play leaves 32 of 33 cards. The last one has the flag for
    // a new trick set and names chair 0 as next, the same chair that wins the trick below.
    send(kNotifyCardsPlayed, Played(3, 2, 0, 1, {10}, 32));
    send(kNotifyCardsPlayed, Played(2, 1, 0, 2, {11}, 32));
    send(kNotifySeatMarkOff, SeatMark(2));
    send(kNotifyCardsPlayed, Played(1, 0, 0, 3, {12}, 32));
    send(kNotifyCardsPlayed, Played(0, 0, 1, 4, {9}, 32));
    send(kNotifyTrickOver, Trick(0, 0, 0, 0, 0));
    // With the mark switched off in the middle of the trick, the playing phase has to be what
    // remains.
    EXPECT_EQ(rig.state.GetPhaseFlags(), PhaseFlag::kPlaying);

    const std::vector<uint8_t> beforeResult = StateBytes(rig.state);
    send(kNotifyRoundResult, Data::Of(Result(4, 2)));
    EXPECT_EQ(StateBytes(rig.state), beforeResult) << "the result is the panes' to show";

    // From here on the values come from different notifications: round and level from the start,
    // trump suit and call from the handing over of the bottom, and the bottom itself from the end
    // of the exchange. The result has overwritten none of them.
    EXPECT_EQ(rig.state.GetRound(), 4);
    EXPECT_EQ(rig.state.GetLevel(), 2);
    EXPECT_EQ(rig.state.GetBankerChair(), 3);
    EXPECT_EQ(rig.state.GetTrumpSuit(), kSuitDiamonds);
    EXPECT_EQ(rig.state.GetCallCard(), 1);
    EXPECT_EQ(rig.state.GetCallCount(), 2);
    EXPECT_EQ(rig.state.GetCallerChair(), 0);
    EXPECT_EQ(Words(rig.state.Record().bottom, 10), "104,16,29,42,55,68,81,94,-1,-1");
    // The hand is still the one from the start record: no play has removed a card from it here.
    EXPECT_EQ(rig.state.Record().hand[0], 0);
    // The start record's thinking time of 20, not its 15 for the exchange, 10 for the call or 30
    // for the bury.
    EXPECT_EQ(rig.state.GetPlaySeconds(), 20);
    // The level card follows the trump suit: diamonds at level 2 give 1, where the spades the Rig
    // began with would give 79.
    EXPECT_EQ(rig.state.GetMainCard(), 1);
}

}  // namespace
}  // namespace levelupnotifytest
