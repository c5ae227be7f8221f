// The table view in a real window with recording requests and application:
// the buttons each phase shows, clicks reaching the right request, a refused
// play replayed once and the relaunch asked once, timers armed once, the
// automatic play held back while a box is open, and a screenshot of a paint.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "controls/SkinBitmaps.h"
#include "framework/HallRecords.h"
#include "framework/SkinLibrary.h"
#include "game/CGameState.h"
#include "game/CTableView.h"
#include "game/GameInfoCorner.h"
#include "game/TableViewLayout.h"
#include "platform/CFrameWnd.h"
#include "rules/RuleFlags.h"
#include "tests/cardimages/CardImagesSupport.h"
#include "tests/controls/PngWriter.h"
#include "tests/skinwin/SkinLogReader.h"

namespace {

namespace B = TableButton;
namespace T = TableTimer;

// The view, the frame and the canvases share this one size, so pixel (x, y) of a printed canvas
// can be read at Bits()[y * kWidth + x]. Changing it for one of them alone would break every pixel
// check.
constexpr int kWidth = 1000;
constexpr int kHeight = 700;
// SetUp gives this colour to the view as its background, and FakeApp::GetTableColour answers with
// the same one, so both ways of asking agree.
constexpr COLORREF kTable = RGB(0, 64, 0);

// Suits are 26 numbers apart and the two copies of a card 13 apart, with ranks counted from 1.
// Card(2, 1) is 2 * 26 + 0 + 0 = 52, its second copy Card(2, 1, 1) is 65, and Card(3, 13) is 78 +
// 12 = 90. Card(0, 1) is 0, so zero is a real card number and cannot mean "no card".
int Card(int suit, int rank, int copy = 0) { return suit * 26 + copy * 13 + rank - 1; }

// One recorded request. The arguments are flattened to ints in the order Note was given them; a
// play keeps just its real cards, without the kNoCard padding.
struct Call {
    std::string name;
    std::vector<int> args;
};

// Records what the view asks of the server and answers at once. Requests succeed unless a test
// fills playRefusals or clears tableReadWorks, so failure paths are scripted from those two
// fields.
class FakeRequests : public ITableViewRequests {
public:
    // In the order the requests arrived. Tests may index it directly, as the refused-play test
    // does with calls[1] for the replay, so an extra recorded request before that point would
    // shift the index.
    std::vector<Call> calls;
    // Each play answer in turn: accepted, or refused with these corrected cards.
    std::vector<std::vector<int>> playRefusals;
    // The answer of RequestTableInfo. The request is recorded either way, so a failed table read
    // still counts as asked.
    bool tableReadWorks = true;

    int Count(const std::string& name) const
    {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; }));
    }
    // Searches from the newest call backwards and returns null when the name was never recorded,
    // so tests check Count first. The pointer goes into the calls vector and is invalid once
    // another request is recorded.
    const Call* Last(const std::string& name) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    bool CallTrump(int card, int count) override { return Note("call", {card, count}); }
    // The eight cards are copied out of the caller's array, so the record stays good after the
    // view reuses it.
    bool Bury(std::string&, const int (&cards)[8]) override { return Note("bury", std::vector<int>(cards, cards + 8)); }
    bool RequestStart(std::string&, bool serverSeats) override { return Note("start", {serverSeats ? 1 : 0}); }
    bool FinishTrumpCalling() override { return Note("finishCalling", {}); }
    bool BuryAuto(std::string&, int chair) override { return Note("buryAuto", {chair}); }
    // An accepted play names chair 1 as next and not leading, which is the seat after own chair 0.
    // A refusal fills corrected and returns false, leaving nextChair and leads as the caller had
    // them.
    bool PlayCards(const int (&cards)[kHandListSize], int (&corrected)[kHandListSize], int& nextChair,
                   bool& leads) override
    {
        std::vector<int> list;
        // The view passes a list of fixed size padded with kNoCard. Dropping the padding lets a
        // test compare with a short list such as {Card(1, 9)}.
        for (int c : cards)
            if (c != kNoCard) list.push_back(c);
        // Recorded before the answer is chosen, so refused plays count too: a play, its refusal
        // and the replay make Count("play") 2.
        calls.push_back({"play", list});
        if (!playRefusals.empty()) {
            // Copied before the erase, which would destroy the element a reference pointed to.
            // Taking one entry per play makes the list a script: when it runs out, plays are
            // accepted again.
            const std::vector<int> fix = playRefusals.front();
            playRefusals.erase(playRefusals.begin());
            // The whole array is cleared first so that places past the corrected cards read as
            // empty and not as leftovers of the caller.
            std::fill(std::begin(corrected), std::end(corrected), kNoCard);
            std::copy(fix.begin(), fix.end(), corrected);
            return false;
        }
        nextChair = 1;
        leads = false;
        return true;
    }
    bool RequestAutoPlay(int chair) override { return Note("autoPlay", {chair}); }
    bool AskToWatchCards() override { return Note("askToWatch", {}); }
    bool RequestTableInfo() override
    {
        Note("tableInfo", {});
        return tableReadWorks;
    }
    bool ExchangeWithBottom(std::span<const int> given, std::span<const int> taken, int chair) override
    {
        return Note("exchange", {static_cast<int>(given.size()), static_cast<int>(taken.size()), chair});
    }
    bool ReportTimeout(int chair) override { return Note("timeout", {chair}); }
    bool AnswerPresenceCheck() override { return Note("presence", {}); }
    bool RequestTableAlt(std::string&) override { return Note("tableAlt", {}); }

private:
    // Shared by the requests that cannot fail here: it records and returns true, which the caller
    // passes on as the server's acceptance. RequestTableInfo ignores that result and gives its
    // own.
    bool Note(const char* name, std::vector<int> args)
    {
        calls.push_back({name, std::move(args)});
        return true;
    }
};

// Stands in for the application. The plain fields are what it answers and may be changed in the
// middle of a test; the vectors and counters are what the view did to it.
class FakeApp : public ITableViewApp {
public:
    bool looker = false;
    bool playing = true;
    bool relaunched = false;
    // Must agree with StateSurface::GetOwnChair, which answers a fixed 0. A test that changed just
    // this one would have the view and the state seat the players differently.
    int ownChair = 0;
    int roomType = 0;
    int roomOptions = 0;
    std::vector<int> sounds;
    int relaunchAsked = 0;
    int connectionClosed = 0;
    int mainClosed = 0;
    std::vector<std::string> boxes;
    std::vector<std::string> chat;
    // Runs inside ShowMessageBox, before it returns, and so plays the part of the messages a modal
    // box would deliver while it is open. Empty by default, in which case the box closes at once.
    std::function<void()> duringBox;

    bool IsLookerOn() const override { return looker; }
    bool IsSmallScreen() const override { return false; }
    void PlaySound(int id) override { sounds.push_back(id); }
    void StopSound() override {}
    void Pause(int) override {}
    void ShowMessageBox(const std::string& text) override
    {
        // The text is recorded before the callback runs, so the box already counts as shown to
        // whatever the callback checks.
        boxes.push_back(text);
        if (duringBox) duringBox();
    }
    void ShowChatLine(const char* line) override { chat.emplace_back(line); }
    int GetOwnChair() const override { return ownChair; }
    int GetUserId() const override { return 501; }
    int GetRoomType() const override { return roomType; }
    int GetRoomOptions() const override { return roomOptions; }
    bool IsGamePlaying() const override { return playing; }
    bool IsRelaunched() const override { return relaunched; }
    // Derived from the two flags, so a looker-on is not seated even while playing stays true.
    bool IsPlayerSeated() const override { return playing && !looker; }
    bool IsSlideSelection() const override { return true; }
    void SetRelaunchOnExit() override { ++relaunchAsked; }
    void CloseConnection() override { ++connectionClosed; }
    void CloseMainWindow() override { ++mainClosed; }
    void StandUpAndClose() override {}
    std::string GetSkinFolder() const override { return SkinFolder(); }
    uint32_t GetTableColour() const override { return kTable; }
};

// The points pane's side: what the view asked of it.
class FakePointsPane : public ITableViewPointsPane {
public:
    int total = 0;
    bool totalOnTable = false;
    std::vector<std::string> calls;
    bool HasCard(int) const override { return false; }
    bool FindFreePlace(int&, int&) const override { return false; }
    void AddCapturedCard(int) override {}
    int GetCapturedTotal() const override { return total; }
    bool IsTotalOnTable() const override { return totalOnTable; }
    void ClearCapturedPoints() override { calls.push_back("clearCaptured"); }
    void AddRoundResult(const RoundResultRecord&) override { calls.push_back("roundResult"); }
    void AddPlayerRow(const PlayerRecord& r) override { calls.push_back("add " + std::to_string(r.userId)); }
    void RemovePlayerRow(int32_t userId) override { calls.push_back("remove " + std::to_string(userId)); }
    void ClearPlayers() override { calls.push_back("clearPlayers"); }
    void OnWaitingForTable() override { calls.push_back("waiting"); }
    void RebuildPlayers(const void*, size_t) override { calls.push_back("rebuild"); }
    // Tells whether the call was made at any time since the fixture was built, not how often or in
    // what order.
    bool Asked(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

// The state's own chair and size, as the view gives them.
class StateSurface : public ITableSurface {
public:
    int GetOwnChair() const override { return 0; }
    int GetViewWidth() const override { return kWidth; }
    int GetViewHeight() const override { return kHeight; }
};

// The skin's bitmaps straight from the skin folder's files.
class FolderSkin : public ISkinBitmaps {
public:
    // Every call loads the file again and returns a new handle. Size 0, 0 without a default-size
    // flag keeps the bitmap's own dimensions, and a missing file gives null.
    HBITMAP GetBitmapRes(LPCSTR name) override
    {
        const std::string path = SkinFolder() + "\\" + name + ".bmp";
        return static_cast<HBITMAP>(::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }
};

class TableViewWin : public testing::Test {
protected:
    // The view takes references and pointers to the other members, which works because view is
    // declared last: surface exists before state, and state and the hosts before view. Destruction
    // runs the other way, so the view goes while they are still alive.
    TableViewWin() : state(&surface), view(state, Hosts()) {}
    TableViewHosts Hosts()
    {
        TableViewHosts h;
        h.requests = &requests;
        h.app = &app;
        h.pointsPane = &pane;
        return h;
    }
    void SetUp() override
    {
        // The stand-in skin library beside the test opens at its first use and
        // installs itself as the bitmap source: first, so that the folder's skin wins.
        CSkinLibrary::Instance();
        SetSkinBitmaps(&skin);
        // The frame is created without WS_VISIBLE and is not shown, so the tests put no window on
        // the screen. That is also why Visible below reads a style bit.
        ASSERT_TRUE(frame.Create(nullptr, "table", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, kWidth, kHeight)));
        // The view is a member of the fixture and not a heap object, so it must not delete itself
        // along with its window.
        view.m_bAutoDelete = FALSE;
        ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &frame, 9));
        view.OnInitialUpdate();
        view.SetBackground(nullptr, kTable);
        // The seconds set here come back in the tests as measurable values: burySeconds 7 starts
        // the banker's clock at 7, and the exchange time-out, with exchangeSeconds 10, is armed at
        // 14000 ms. Change them together with those expectations.
        TableInfoRecord& r = state.Record();
        r.level = 1;
        r.trumpSuit = 3;
        r.banker = 2;
        r.thinkSeconds = 20;
        r.exchangeSeconds = 10;
        r.burySeconds = 7;
        r.trumpCallSeconds = 10;
    }
    void TearDown() override
    {
        // Child before parent, and both before the bitmap source is taken away, so that anything
        // the windows do while closing still finds a source. Clearing it afterwards matters
        // because skin dies with the fixture while the registered pointer would live on.
        view.DestroyWindow();
        frame.DestroyWindow();
        SetSkinBitmaps(nullptr);
    }
    // Reads the button's own WS_VISIBLE bit. IsWindowVisible would also ask the parents and answer
    // false for every button under the unshown frame. A button that does not exist gives style 0
    // and counts as hidden.
    bool Visible(int id) const { return (::GetWindowLongA(::GetDlgItem(view.m_hWnd, id), GWL_STYLE) & WS_VISIBLE) != 0; }
    bool Enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(view.m_hWnd, id)) != 0; }
    // Sends the command straight to the view, past the button itself, and returns once it is
    // handled. A hidden or disabled button can therefore be "clicked", which is how the tests
    // reach the view's own refusal to act.
    void Click(int id) { ::SendMessageA(view.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Delivers one tick at once without waiting. The tests run no message loop, so timers the view
    // really arms do not fire by themselves, and the ticks a test sends are the ones that count.
    void Timer(int id) { ::SendMessageA(view.m_hWnd, WM_TIMER, static_cast<WPARAM>(id), 0); }
    // The own hand face up: the cards given, sorted by the area.
    void OwnHand(const std::vector<int>& cards)
    {
        // SetHand gets a list of full length, so the short list is padded with kNoCard; the real
        // count goes separately. The area sorts the cards, so a test must look a card up with
        // FindHandSlot and not assume its place.
        std::vector<int> list = cards;
        list.resize(kHandListSize, kNoCard);
        view.CardArea().SetHand(kOwnPosition, static_cast<int>(cards.size()), list.data());
        view.CardArea().SetHandFaceDown(kOwnPosition, false);
    }
    // Replaces the status, so any earlier phase such as calling or burying is gone. No
    // notification is sent: the view sees the new phase when it next looks at the record.
    void Playing()
    {
        state.Record().status = TableStatus::kGameRunning | TableStatus::kPlaying;
    }

    // How many pixels of the rectangle are near the colour.
    int CountNear(const Canvas& canvas, const IntRect& r, uint32_t rgb, int tolerance) const
    {
        int n = 0;
        // The rectangle is cut to the canvas so that a part outside is skipped and not read out of
        // bounds. The row step is kWidth, so the canvas must have that width.
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, kHeight); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, kWidth); ++x)
                if (Near(canvas.Bits()[y * kWidth + x] & 0xFFFFFFu, rgb, tolerance)) ++n;
        return n;
    }
    // WM_PRINTCLIENT reaches the view alone: its table, cards and labels are drawn, its child
    // buttons are not.
    void Print(Canvas& canvas) { ::SendMessageA(view.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT); }
    // Writes the picture beside the test program, found by cutting the program's path after its
    // last separator. The ASSERT leaves just this function, so a failed write marks the test as
    // failed but lets it go on.
    void SavePng(const Canvas& canvas, const char* name)
    {
        char path[MAX_PATH] = "";
        ::GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string file(path);
        file = file.substr(0, file.find_last_of("\\/") + 1) + name;
        ASSERT_TRUE(WritePngFile(file, canvas.Width(), canvas.Height(), canvas.Bits()));
        std::printf("screenshot: %s\n", file.c_str());
    }

    FakePointsPane pane;
    StateSurface surface;
    CGameState state;
    FakeRequests requests;
    FakeApp app;
    FolderSkin skin;
    CFrameWnd frame;
    CTableView view;
};

TEST_F(TableViewWin, ButtonsShownByPhase)
{
    view.OnTableChanged();
    EXPECT_TRUE(Visible(B::kStart));
    EXPECT_FALSE(Visible(B::kPlay));

    // Chair 1 exchanged; the chair after it (3 places on) is ours, and we are not the banker.
    state.Record().status = TableStatus::kGameRunning | TableStatus::kExchange;
    ExchangeResultRecord ex{};
    ex.header.chair = 1;
    ex.givenCount = 0;
    // The turn goes round by adding 3 modulo 4: (1 + 3) % 4 = 0, our own chair, so the exchange
    // buttons appear.
    view.OnExchangeResult(ex);
    EXPECT_TRUE(Visible(B::kExchange));
    EXPECT_TRUE(Visible(B::kPass));
    // While the choice is still ours the time-out must stay off; it starts with our own echo
    // further down.
    EXPECT_FALSE(view.Timers().IsArmed(T::kExchangeTimeout));

    // Our own echo only arms the exchange time-out.
    view.ShowButton(B::kExchange, false);
    ex.header.chair = 0;
    view.OnExchangeResult(ex);
    EXPECT_FALSE(Visible(B::kExchange));
    // Four seconds more than the 10 exchange seconds of SetUp, in milliseconds.
    EXPECT_EQ(view.Timers().Period(T::kExchangeTimeout), 14000);

    view.OnExchangeFinished();
    EXPECT_TRUE(Visible(B::kAutoPlayOn));
    EXPECT_TRUE(view.IsCentreShown());
}

TEST_F(TableViewWin, ALookerOnGetsOnlyTheWatchButton)
{
    app.looker = true;
    app.playing = false;
    view.OnTableChanged();
    EXPECT_FALSE(Visible(B::kStart));
    ExchangeResultRecord ex{};
    ex.header.chair = 1;
    // The same notice gives a seated player the exchange button in the test above; here the
    // looker-on's flag has to hold it back.
    view.OnExchangeResult(ex);
    EXPECT_FALSE(Visible(B::kExchange));
    view.OnRefresh();
    EXPECT_TRUE(Visible(B::kAskToWatch));
    // The start button is hidden, but the command still arrives at the view, so this checks the
    // handler and not just the button's visibility.
    Click(B::kStart);
    EXPECT_EQ(requests.Count("start"), 0);
}

TEST_F(TableViewWin, AButtonLetsGoOfItsSkinJustBeforeItIsHidden)
{
    ASSERT_TRUE(CSkinLibrary::Instance().IsOpen());
    // The rows run in order on the same window and build on each other: the second row hides what
    // the first showed, and the third hides it once more. Reordering them changes what wasShown
    // is.
    struct Case {
        bool looker;
        int id;
        bool show;
        bool shown;
    } cases[] = {
        {false, B::kPlay, true, true},
        {false, B::kPlay, false, false},
        {false, B::kPlay, false, false},  // hidden again: let go again
        {true, B::kPlay, true, false},    // a looker-on's show hides
        {true, B::kAskToWatch, true, true},
        {true, B::kAskToWatch, false, false},
        {false, B::kCallHearts, false, false},
    };
    for (const Case& c : cases) {
        app.looker = c.looker;
        HWND button = ::GetDlgItem(view.m_hWnd, c.id);
        ASSERT_NE(button, nullptr);
        char handle[32];
        // The log names the button by its handle as %p prints it, so the expected line must be
        // built with the same format.
        std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(button));
        const std::string line = std::string("beforehide ") + handle;
        // Read before ShowButton because the log's suffix tells the button's state at the moment
        // of letting go. In the second row the button was visible, so " shown" is expected, which
        // proves the release came before the hiding; in the third row it is " hidden".
        const bool wasShown = Visible(c.id);
        SkinLog log{ProgramFolder()};
        view.ShowButton(c.id, c.show);
        EXPECT_EQ(Visible(c.id), c.shown) << c.id << (c.looker ? " looker" : " player");
        // A button that ends up shown must leave no such line: letting go belongs to hiding alone.
        EXPECT_EQ(log.Has(line), !c.shown) << c.id << (c.looker ? " looker" : " player");
        if (!c.shown) {
            EXPECT_TRUE(log.Has(line + (wasShown ? " shown" : " hidden"))) << c.id;
        }
    }
}

TEST_F(TableViewWin, StartSendsTheReadyRequest)
{
    view.OnTableChanged();
    Click(B::kStart);
    ASSERT_EQ(requests.Count("start"), 1);
    // The argument is the server-seats flag as 0 or 1; with roomType left at 0 it is 0.
    EXPECT_EQ(requests.Last("start")->args[0], 0);
    EXPECT_FALSE(Visible(B::kStart));
    EXPECT_EQ(app.sounds.back(), 29010);
}

TEST_F(TableViewWin, CallsOneCardWhenThatOverrides)
{
    state.Record().status = TableStatus::kGameRunning | TableStatus::kCalling;
    // -1 in both means that nobody has called yet. Card 0 would be a real card and chair 0 our own
    // seat.
    state.SetCallCard(-1);
    state.SetCallerChair(-1);
    // Both hearts "2"s (the level card) in hand; no call yet, so one already overrides.
    OwnHand({Card(2, 1), Card(2, 1, 1), Card(0, 5), Card(1, 9)});
    view.ShowButton(B::kCallHearts, true);
    view.EnableButton(B::kCallHearts, true);
    Click(B::kCallHearts);
    ASSERT_EQ(requests.Count("call"), 1);
    // One card is sent although two are held: the first copy, number 52, with count 1. The second
    // copy, 65, stays out of the request.
    EXPECT_EQ(requests.Last("call")->args, (std::vector<int>{Card(2, 1), 1}));
    // The click itself makes us the caller in the state; no answer from the server is simulated.
    EXPECT_EQ(state.GetCallerChair(), 0);

    // The joker buttons send nothing.
    view.EnableButton(B::kCallBigJoker, true);
    Click(B::kCallBigJoker);
    Click(B::kCallSmallJoker);
    EXPECT_EQ(requests.Count("call"), 1);
    // A disabled call button sends nothing either.
    view.EnableButton(B::kCallHearts, false);
    Click(B::kCallHearts);
    EXPECT_EQ(requests.Count("call"), 1);
}

TEST_F(TableViewWin, PlaySendsTheRaisedCards)
{
    Playing();
    OwnHand({Card(0, 5), Card(1, 9), Card(3, 12)});
    // The own clock running and the lead turn are set up before the selection, because
    // CanPlaySelection is expected to be true only for a seat whose turn it is.
    view.SeatBoard().StartClock(kOwnPosition, 20);
    view.SeatBoard().SetLeadTurn(true);
    const int slot = view.CardArea().FindHandSlot(kOwnPosition, Card(1, 9));
    ASSERT_GE(slot, 0);
    view.CardArea().SetSelected(kOwnPosition, slot, true);
    ASSERT_TRUE(view.CanPlaySelection());
    Click(B::kPlay);
    ASSERT_EQ(requests.Count("play"), 1);
    EXPECT_EQ(requests.Last("play")->args, (std::vector<int>{Card(1, 9)}));
    // The accepted play moves the card from the hand to the table: three cards become two, with
    // one played.
    EXPECT_EQ(view.CardArea().CountHandCards(kOwnPosition), 2);
    EXPECT_EQ(view.CardArea().CountPlayed(kOwnPosition), 1);
}

TEST_F(TableViewWin, ARefusedPlayIsReplayedOnceAndAFailedReadRelaunchesOnce)
{
    Playing();
    OwnHand({Card(0, 5), Card(1, 9), Card(3, 12)});
    view.SeatBoard().StartClock(kOwnPosition, 20);
    view.SeatBoard().SetLeadTurn(true);
    requests.tableReadWorks = false;
    // Refused with a corrected list, and the replay refused again.
    requests.playRefusals = {{Card(0, 5)}, {Card(0, 5)}, {Card(0, 5)}, {Card(0, 5)}};
    const int slot = view.CardArea().FindHandSlot(kOwnPosition, Card(1, 9));
    view.CardArea().SetSelected(kOwnPosition, slot, true);
    Click(B::kPlay);
    EXPECT_EQ(requests.Count("play"), 2);
    // calls[0] is the play of Card(1, 9), number 34; calls[1] is the replay, which carries the
    // server's corrected card 4 and not the player's choice.
    EXPECT_EQ(requests.calls[1].args, (std::vector<int>{Card(0, 5)}));
    // The second refusal ends the replaying and has the table read again. That read fails here,
    // and the failure leads to the relaunch, the closed connection and the closed main window.
    EXPECT_EQ(requests.Count("tableInfo"), 1);
    EXPECT_EQ(app.relaunchAsked, 1);
    EXPECT_EQ(app.connectionClosed, 1);
    EXPECT_EQ(app.mainClosed, 1);

    // A second failure reads the table again but asks for no second relaunch.
    int again[kHandListSize];
    std::fill(std::begin(again), std::end(again), kNoCard);
    again[0] = Card(1, 9);
    // The refused plays left Card(1, 9) in the hand, so it can be raised again, this time by card
    // number instead of by slot.
    view.CardArea().SelectCards(kOwnPosition, again);
    ASSERT_TRUE(view.CanPlaySelection());
    Click(B::kPlay);
    EXPECT_EQ(requests.Count("play"), 4);
    EXPECT_EQ(requests.Count("tableInfo"), 2);
    // The earlier request for a relaunch is remembered by the view across clicks; the table read
    // is not limited that way and happens again.
    EXPECT_EQ(app.relaunchAsked, 1);
}

TEST_F(TableViewWin, ARelaunchedClientDoesNotRelaunchAgain)
{
    app.relaunched = true;
    // A second view on the same state and hosts, built after the flag is set. It gets no window,
    // so Resync must work without one.
    CTableView second(state, Hosts());
    requests.tableReadWorks = false;
    second.Resync();
    EXPECT_EQ(app.relaunchAsked, 0);
    // The failed read still closes the main window; only the request to be started again is left
    // out, which keeps a client that cannot read its table from restarting without end.
    EXPECT_EQ(app.mainClosed, 1);
}

TEST_F(TableViewWin, AnotherSeatsTimeOutArmsItsTimersOnce)
{
    Playing();
    OwnHand({Card(0, 5)});
    // A clock started with 0 seconds has run out already, so AutoPlay finds the seat overdue
    // without any ticks.
    view.SeatBoard().StartClock(1, 0);
    view.AutoPlay();
    // The second run meets timers that are armed. Arming them anew each time would push the
    // deadlines back for ever.
    view.AutoPlay();
    EXPECT_TRUE(view.Timers().IsArmed(T::kReportTimeout));
    EXPECT_EQ(view.Timers().Period(T::kOtherAutoPlay), 5000);
    // ArmTimer answers false for a timer that is already armed, even when another period is asked
    // for.
    EXPECT_FALSE(view.ArmTimer(T::kOtherAutoPlay, 3000));
    EXPECT_EQ(view.GetReportPosition(), 1);

    // Position 1 sits opposite: chair 2 for own chair 0.
    Timer(T::kOtherAutoPlay);
    ASSERT_EQ(requests.Count("autoPlay"), 1);
    // The clock holds a position but the request needs a chair: position 0 is the chair after
    // ours, so with own chair 0 position 1 is chair 2.
    EXPECT_EQ(requests.Last("autoPlay")->args[0], 2);
    Timer(T::kReportTimeout);
    ASSERT_EQ(requests.Count("timeout"), 1);
    EXPECT_EQ(requests.Last("timeout")->args[0], 2);
    // The report is sent once: handling the tick also disarms the timer.
    EXPECT_FALSE(view.Timers().IsArmed(T::kReportTimeout));
}

TEST_F(TableViewWin, ALookerOnSendsNoTimeOutRequests)
{
    app.looker = true;
    Playing();
    view.SeatBoard().StartClock(1, 0);
    view.AutoPlay();
    // The ticks are sent although AutoPlay should have armed nothing, so the handlers are tested
    // for holding back as well as the arming.
    Timer(T::kOtherAutoPlay);
    Timer(T::kReportTimeout);
    Timer(T::kPassCall);
    EXPECT_EQ(requests.Count("autoPlay"), 0);
    EXPECT_EQ(requests.Count("timeout"), 0);
    EXPECT_FALSE(view.Timers().IsArmed(T::kOtherAutoPlay));
}

TEST_F(TableViewWin, TheCallCountdownEndsWithAPass)
{
    state.Record().status = TableStatus::kGameRunning | TableStatus::kCalling;
    Timer(T::kPassCall);
    ASSERT_EQ(requests.Count("call"), 1);
    // Count 0 is what makes this a pass. The card alone could not, since 0 is also the number of
    // Card(0, 1).
    EXPECT_EQ(requests.Last("call")->args, (std::vector<int>{0, 0}));
    // The pass does not finish the calling itself; it stops the countdown and leaves the finish to
    // a timer of its own.
    EXPECT_TRUE(view.Timers().IsArmed(T::kFinishCalling));
    EXPECT_FALSE(view.Timers().IsArmed(T::kPassCall));
}

TEST_F(TableViewWin, TheSeatClockSoundsItsLastSeconds)
{
    state.Record().status = TableStatus::kGameRunning | TableStatus::kBurying;
    // SetUp names chair 2 as banker. With our own chair instead, MarkBanker starts the clock at
    // our seat.
    state.SetBankerChair(0);
    view.SeatBoard().MarkBanker(state);  // own seat, the bury seconds (7)
    ASSERT_TRUE(view.SeatBoard().IsClockRunning());
    Timer(CGameTableView::kClockTimer);
    // One tick takes 7 to 6, and reaching 6 is what plays the sound checked below.
    EXPECT_EQ(view.SeatBoard().GetClockSeconds(), 6);
    ASSERT_FALSE(app.sounds.empty());
    EXPECT_EQ(app.sounds.back(), 29006);
}

TEST_F(TableViewWin, AutomaticPlayWaitsForAnOpenBox)
{
    Playing();
    OwnHand({Card(0, 5), Card(1, 9)});
    state.SetBankerChair(0);
    // Used here just to start the own clock at 1, so that a single tick runs it out.
    state.Record().burySeconds = 1;
    view.SeatBoard().MarkBanker(state);  // the own clock at 1 s
    view.SeatBoard().SetLeadTurn(true);
    // -1 cannot be a count, so if the box never ran its callback the first check below fails
    // instead of passing by accident.
    int playsInBox = -1;
    app.duringBox = [&] {
        // The box's loop delivers the clock's tick that runs the clock out.
        Timer(CGameTableView::kClockTimer);
        playsInBox = requests.Count("play");
    };
    view.ShowMessageBox("box");
    // The count was taken inside the box, after the clock had run out: the play was due but held
    // back. Checking only after the box would miss a play sent too early.
    EXPECT_EQ(playsInBox, 0);
    EXPECT_EQ(requests.Count("play"), 1);  // played once the box closed
}

TEST_F(TableViewWin, AFullAnimationQueueKeepsItsEntries)
{
    state.Record().status = TableStatus::kGameRunning | TableStatus::kPlaying;
    const int tractor[] = {Card(2, 4), Card(2, 4, 1), Card(2, 5), Card(2, 5, 1)};
    // Twelve requests from changing chairs are more than the queue holds. The surplus is dropped,
    // and the entries already waiting are neither overwritten nor lost.
    for (int i = 0; i < 12; ++i) view.QueuePlayAnimation(tractor, 4, true, i % 4);
    EXPECT_TRUE(view.Animations().IsRunning());
    EXPECT_EQ(view.Animations().Waiting(), AnimationQueue::kSlots - 1);
    EXPECT_EQ(view.Timers().Period(T::kAnimation), 20);
    const int single[] = {Card(2, 4)};
    view.QueuePlayAnimation(single, 1, true, 0);
    EXPECT_EQ(view.Animations().Waiting(), AnimationQueue::kSlots - 1);
}

TEST_F(TableViewWin, NoBankerMarkAfterAPlayerLeft)
{
    app.playing = false;
    PlayerRecord left{};
    left.chair = 2;
    view.OnPlayerLeft(left);
    // -1 stands for no banker. The loop after the clearing makes sure that this value is not
    // turned into a seat and marked on some plate.
    EXPECT_EQ(state.GetBankerChair(), -1);
    view.ClearForNextHand(1, 3);
    for (int p = 0; p < 4; ++p) EXPECT_FALSE(view.SeatBoard().Plate(p).banker) << p;
    // The level comes from the second argument of ClearForNextHand and replaces the 1 of SetUp.
    EXPECT_EQ(state.GetLevel(), 3);
    EXPECT_TRUE(Visible(B::kStart));
}

TEST_F(TableViewWin, PaintsThroughOneBackBuffer)
{
    view.Images().LoadLibraryImages(HallFolder());
    view.LoadSkinResources();
    Playing();
    OwnHand({Card(0, 5), Card(1, 9), Card(3, 12), Card(2, 1), Card(2, 4), Card(2, 4, 1)});
    std::vector<int> hidden(kHandListSize, kNoCard);
    // The others' cards are not known, so their places hold 0, which is a filled place to the area
    // because it differs from kNoCard.
    for (int i = 0; i < 6; ++i) hidden[i] = 0;
    for (int p = 0; p < 3; ++p) view.CardArea().SetHand(p, 6, hidden.data());
    int played[kHandListSize];
    std::fill(std::begin(played), std::end(played), kNoCard);
    played[0] = Card(3, 13);
    view.CardArea().SetPlayed(1, 1, played);
    view.SeatBoard().StartClock(kOwnPosition, 15);
    view.ShowButton(B::kPlay, true);

    // The view draws through the canvas's device context, so the pixels can be read without
    // showing the window. PRF_CHILDREN in the print below brings the buttons along, unlike Print.
    Canvas canvas(kWidth, kHeight);
    ASSERT_TRUE(canvas.Ready());
    ::SendMessageA(view.m_hWnd, WM_PRINT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT | PRF_CHILDREN);
    // The skin's green cloth in the open middle of the table, and a white card face over it.
    const uint32_t middle = canvas.Bits()[(kHeight / 2) * kWidth + kWidth / 2];
    // Shifts 16, 8 and 0 pick red, green and blue. Comparing the channels, not one exact colour,
    // leaves room for the cloth's texture.
    EXPECT_GT(Channel(middle, 8), Channel(middle, 16));
    EXPECT_GT(Channel(middle, 8), Channel(middle, 0));
    const IntRect hand = view.CardArea().GetHandBounds(kOwnPosition);
    // 60 down from the top and 20 in from the right edge lies on the last card's face, which no
    // neighbour covers.
    const uint32_t card = canvas.Bits()[(hand.top + 60) * kWidth + hand.right - 20];
    EXPECT_TRUE(Near(card & 0xFFFFFFu, 0xFFFFFFu, 8)) << std::hex << card;
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file(path);
    file = file.substr(0, file.find_last_of("\\/") + 1) + "tableview_playing.png";
    ASSERT_TRUE(WritePngFile(file, canvas.Width(), canvas.Height(), canvas.Bits()));
    std::printf("screenshot: %s\n", file.c_str());
}

}  // namespace

namespace {

TEST_F(TableViewWin, TheHandsEndShowsTheResultAndArmsItsTimers)
{
    RoundResultRecord result{};
    result.table.banker = 2;
    // Asks for the next hand to start by itself; together with this the view arms the timer that
    // closes the result.
    result.table.continuation = kResultAutoStart;
    // Fills the bottom with Card(1, 2) to Card(1, 9), numbers 27 to 34, all different, so a wrong
    // order would show in GetBottomCard(0).
    for (int i = 0; i < 8; ++i) result.level.bottom[i] = Card(1, i + 2);
    result.level.levels[0] = 0;  // below the range: shown as the lowest level
    result.level.levels[2] = 4;
    result.level.nextBanker = 0;
    // Kept for the memcmp below: raising level 0 for display must happen on a copy, because the
    // caller's record has to come back byte for byte unchanged.
    const RoundResultRecord before = result;
    view.OnRoundResult(result);
    EXPECT_EQ(std::memcmp(&before, &result, sizeof result), 0);
    EXPECT_TRUE(view.Timers().IsArmed(T::kResultClose));
    EXPECT_EQ(view.Timers().Period(T::kQuitCountdownStart), 60000);
    EXPECT_EQ(view.Timers().Period(T::kQuitLeave), 100000);
    EXPECT_EQ(view.CardArea().GetBottomCard(0), Card(1, 2));
    EXPECT_FALSE(view.CardArea().IsBottomOnTop());
    ASSERT_FALSE(app.sounds.empty());
    // A new hand takes the quit timers away again.
    view.OnNewHand();
    EXPECT_FALSE(view.Timers().IsArmed(T::kQuitCountdownStart));
    EXPECT_FALSE(view.Timers().IsArmed(T::kQuitLeave));
}

TEST_F(TableViewWin, AFaceDownHandOnlyShrinksToTheNotifiedCount)
{
    Playing();
    std::vector<int> hidden(kHandListSize, kNoCard);
    // Ten cards of unknown face. The card played later, number 90, is not among these zeros, so
    // the view cannot remove it by number and has to cut the hand down to cardsLeft.
    for (int i = 0; i < 10; ++i) hidden[i] = 0;
    view.CardArea().SetHand(1, 10, hidden.data());
    CardsPlayedRecord played{};
    played.chair = 2;  // position 1 for own chair 0
    played.nextChair = 3;
    played.cardsLeft = 9;
    played.placeInTrick = 1;
    played.cardType = 1;
    played.count = 1;
    std::fill(std::begin(played.cards), std::end(played.cards), kNoCard);
    played.cards[0] = Card(3, 13);
    view.OnCardsPlayed(played);
    EXPECT_EQ(view.CardArea().CountHandCards(1), 9);
    EXPECT_EQ(view.CardArea().CountPlayed(1), 1);
    // nextChair 3 is position 2 for own chair 0, so the clock moves on from the player at position
    // 1.
    EXPECT_EQ(view.SeatBoard().GetClockPosition(), 2);
    EXPECT_FALSE(Visible(B::kPlay));
}

TEST_F(TableViewWin, TheLastTrickPlaysItselfWhenTheNextSeatIsEmpty)
{
    Playing();
    OwnHand({Card(0, 5)});
    // Position 0 (the chair after ours) has no cards; chair 3 plays, ours is next.
    CardsPlayedRecord played{};
    played.chair = 3;
    played.nextChair = 0;
    played.cardsLeft = 0;
    played.placeInTrick = 1;
    played.cardType = 1;
    played.count = 1;
    std::fill(std::begin(played.cards), std::end(played.cards), kNoCard);
    played.cards[0] = Card(0, 9);
    view.OnCardsPlayed(played);
    // The play is sent from within OnCardsPlayed, without a click or a tick: with one card left
    // there is nothing to choose.
    ASSERT_EQ(requests.Count("play"), 1);
    EXPECT_EQ(requests.Last("play")->args, (std::vector<int>{Card(0, 5)}));
}

TEST_F(TableViewWin, ALookerOnsHandIsHeldToItsSize)
{
    app.looker = true;
    std::vector<int> hidden(kHandListSize, kNoCard);
    for (int i = 0; i < 5; ++i) hidden[i] = 0;
    view.CardArea().SetHand(kOwnPosition, 5, hidden.data());
    view.CardArea().SetHandFaceDown(kOwnPosition, true);
    LookerHandRecord record{};
    record.chair = 0;
    record.count = 5000;  // far beyond the hand
    // Fills just the cards the record can hold, with suit and rank going round: i = 0 gives card
    // 0, i = 17 gives Card(1, 5) = 30. The count of 5000 must be cut to the available size before
    // it is used as a loop bound.
    for (int i = 0; i < kRecordHandUsed; ++i) record.cards[i] = Card(i % 4, i % 13 + 1);
    view.OnLookerHand(record);
    EXPECT_TRUE(view.CardArea().IsHandFaceUp(kOwnPosition));
    EXPECT_EQ(app.sounds.back(), 2009);

    WatchPermissionRecord refused{};
    refused.allow = 0;
    refused.watcherUserId = 77;  // another looker-on's refusal
    view.OnLookerRefused(refused);
    EXPECT_TRUE(view.CardArea().IsHandFaceUp(kOwnPosition));
    // 501 is FakeApp's user id. The refusal is meant for one watcher, so it turns the hand face
    // down only when the id is ours.
    refused.watcherUserId = 501;
    view.OnLookerRefused(refused);
    EXPECT_FALSE(view.CardArea().IsHandFaceUp(kOwnPosition));
}

}  // namespace

namespace {

TEST_F(TableViewWin, AMovedTableTakesTheOthersReadyMarks)
{
    // Built as raw bytes because OnMovedTable takes a pointer and a size, and zeroed so that no
    // other flag is set.
    std::vector<uint8_t> record(sizeof(MovedTableRecord), 0);
    const int32_t ready = kReadyFlagBit;
    // Each chair has a four-byte flag word starting at offset 20: chair 0 at 20 and chair 2 at 28.
    // memcpy writes them without relying on the buffer's alignment.
    for (int chair : {0, 2}) std::memcpy(record.data() + 20 + 4 * chair, &ready, 4);
    view.OnMovedTable(record.data(), record.size());
    EXPECT_FALSE(view.SeatBoard().Plate(kOwnPosition).ready);  // never the own chair's
    EXPECT_TRUE(view.SeatBoard().Plate(1).ready);              // chair 2
    EXPECT_FALSE(view.SeatBoard().Plate(0).ready);
    // A short record marks nothing and reads nothing past its end.
    view.OnMovedTable(record.data(), 30);
    // 30 bytes end inside chair 2's word, which takes up 28 to 31, so that flag must not be used.
    // The mark set by the full record is gone as well: every call starts the marks afresh.
    EXPECT_FALSE(view.SeatBoard().Plate(1).ready);
}

}  // namespace

namespace {

TEST_F(TableViewWin, ATractorAnimationRunsItsFramesAndStops)
{
    view.Images().LoadLibraryImages(HallFolder());
    view.LoadSkinResources();
    Playing();
    const int tractor[] = {Card(2, 4), Card(2, 4, 1), Card(2, 5), Card(2, 5, 1)};
    view.QueuePlayAnimation(tractor, 4, false, 2);  // from the right-hand seat: mirrored
    ASSERT_TRUE(view.Animations().IsRunning());
    EXPECT_EQ(view.Animations().Set(), AnimationSet::kTractorMirrored);
    for (int i = 0; i < 25; ++i) Timer(T::kAnimation);
    // The animation starts at frame 1, so 25 ticks bring it to 26, about half way, where the
    // picture is taken.
    EXPECT_EQ(view.Animations().Frame(), 26);

    Canvas canvas(kWidth, kHeight);
    ASSERT_TRUE(canvas.Ready());
    ::SendMessageA(view.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file(path);
    file = file.substr(0, file.find_last_of("\\/") + 1) + "tableview_tractor.png";
    ASSERT_TRUE(WritePngFile(file, canvas.Width(), canvas.Height(), canvas.Bits()));
    std::printf("screenshot: %s\n", file.c_str());

    // Frames 27 .. 52 (the last draws nothing), then the stop.
    for (int i = 0; i < 27; ++i) Timer(T::kAnimation);
    EXPECT_FALSE(view.Animations().IsRunning());
    EXPECT_FALSE(view.Timers().IsArmed(T::kAnimation));
}

}  // namespace

namespace {

TEST_F(TableViewWin, ButtonsFollowThePhasesOfAHand)
{
    view.OnTableChanged();
    EXPECT_TRUE(Visible(B::kStart));
    // A new hand: the start button goes, the four call buttons come.
    state.Record().status = TableStatus::kGameRunning | TableStatus::kCalling;
    view.OnNewHand();
    EXPECT_EQ(view.GetButtonPhase(), ButtonPhase::Calling);
    EXPECT_FALSE(Visible(B::kStart));
    for (int id : {B::kCallDiamonds, B::kCallClubs, B::kCallHearts, B::kCallSpades}) EXPECT_TRUE(Visible(id)) << id;
    EXPECT_FALSE(Visible(B::kCallBigJoker));
    // Another chair's banker buries: every call button goes.
    state.Record().status = TableStatus::kGameRunning | TableStatus::kBurying;
    // Chair 2 is not ours, so the same notice that would offer us the bury button leaves us
    // waiting.
    state.SetBankerChair(2);
    view.OnBottomToBanker();
    EXPECT_EQ(view.GetButtonPhase(), ButtonPhase::OthersTurn);
    for (int id : {B::kCallDiamonds, B::kCallClubs, B::kCallHearts, B::kCallSpades, B::kBury})
        EXPECT_FALSE(Visible(id)) << id;
    // A play of the chair before ours hands us the turn; our play hands it on.
    Playing();
    OwnHand({Card(0, 5), Card(1, 9)});
    CardsPlayedRecord played{};
    played.chair = 3;
    played.nextChair = 0;
    played.cardsLeft = 5;
    played.placeInTrick = 1;
    played.cardType = 1;
    played.count = 1;
    std::fill(std::begin(played.cards), std::end(played.cards), kNoCard);
    played.cards[0] = Card(0, 9);
    std::vector<int> others(kHandListSize, kNoCard);
    for (int i = 0; i < 6; ++i) others[i] = 0;
    // The other hands must hold cards before the notice arrives. With the next seat empty the view
    // may play our last card by itself, as another test shows, and here the turn has to wait for
    // the player.
    for (int p = 0; p < 3; ++p) view.CardArea().SetHand(p, 6, others.data());
    // Chair 3 goes from six cards to the five the record names, and nextChair 0 gives us the turn.
    view.OnCardsPlayed(played);
    EXPECT_EQ(view.GetButtonPhase(), ButtonPhase::OwnPlayTurn);
    EXPECT_TRUE(Visible(B::kPlay));
    EXPECT_TRUE(Visible(B::kAutoPlayOn));
    // The record is reused for chair 1 as third in the trick, with chair 2 next. That moves the
    // turn past us without a play of our own being sent; the button for automatic play stays, as
    // it does not depend on the turn.
    played.chair = 1;
    played.nextChair = 2;
    played.placeInTrick = 3;
    view.OnCardsPlayed(played);
    EXPECT_FALSE(Visible(B::kPlay));
    EXPECT_TRUE(Visible(B::kAutoPlayOn));
    // The hand's result takes every governed button away.
    RoundResultRecord result{};
    view.OnRoundResult(result);
    // Checks the whole list of governed buttons, so one newly added to kPhaseButtons is covered
    // without a change here.
    for (int id : kPhaseButtons) EXPECT_FALSE(Visible(id)) << id;
    EXPECT_TRUE(pane.Asked("roundResult"));
}

TEST_F(TableViewWin, TheJokerCallButtonsCarryTheirIcons)
{
    for (int id : {B::kCallBigJoker, B::kCallSmallJoker}) {
        HWND button = ::GetDlgItem(view.m_hWnd, id);
        ASSERT_NE(button, nullptr);
        // A button shows an icon only with BS_ICON in its style; BM_GETIMAGE then proves that a
        // picture was really set.
        EXPECT_NE(::GetWindowLongA(button, GWL_STYLE) & BS_ICON, 0) << id;
        EXPECT_NE(::SendMessageA(button, BM_GETIMAGE, IMAGE_ICON, 0), 0) << id;
    }
    // Both pictures are the program's icons 260 and 264.
    for (int icon : {CTableView::kBigJokerIcon, CTableView::kSmallJokerIcon}) {
        // Looked up in the running program's own module, so the test program has to carry these
        // icon resources too.
        HICON loaded = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(icon));
        EXPECT_NE(loaded, nullptr) << icon;
    }
}

TEST_F(TableViewWin, TheInfoCornerShowsTheCallsCardCorners)
{
    view.Images().LoadLibraryImages(HallFolder());
    view.LoadSkinResources();
    state.Record().status = TableStatus::kGameRunning | TableStatus::kCalling;
    // The corner's icons stand right of its texts: x 25 .. 55, y 22 .. 52.
    const IntRect icons{InfoCorner::kIconX, InfoCorner::kIconY, InfoCorner::kIconX + InfoCorner::kIconStep + 16,
                        InfoCorner::kIconY + InfoCorner::kIconHeight};
    Canvas before(kWidth, kHeight);
    ASSERT_TRUE(before.Ready());
    Print(before);
    // Without a call there must be no white in the rectangle at all; only then does the count
    // after the call belong to the card corners alone.
    EXPECT_EQ(CountNear(before, icons, 0xFFFFFF, 24), 0);
    state.SetCallCard(Card(2, 1));
    // A call of two cards draws two corners side by side, kIconStep apart.
    state.SetCallCount(2);
    Canvas after(kWidth, kHeight);
    ASSERT_TRUE(after.Ready());
    Print(after);
    // The white of two card faces' corners, clipped to 16 x 30 each.
    const int white = CountNear(after, icons, 0xFFFFFF, 24);
    EXPECT_GT(white, 100);
    EXPECT_LE(white, 2 * 16 * 30);
    SavePng(after, "tableview_infocorner.png");
}

TEST_F(TableViewWin, TheCapturedTotalIsDrawnWhileThePointsPaneCannot)
{
    view.Images().LoadLibraryImages(HallFolder());
    view.LoadSkinResources();
    // Set before the first picture, so the two pictures differ in totalOnTable alone and not in
    // the number.
    pane.total = 85;
    const int W = view.GetPaneWidth();
    const IntRect area = view.GetCapturedTotalRect();
    EXPECT_EQ(area.left, W - 110);
    EXPECT_EQ(area.top, 30);
    // This local canvas hides the fixture's member of the same name from here on, which is why the
    // points pane is reached through this->pane below.
    Canvas pane(kWidth, kHeight);
    ASSERT_TRUE(pane.Ready());
    Print(pane);
    this->pane.totalOnTable = true;
    Canvas table(kWidth, kHeight);
    ASSERT_TRUE(table.Ready());
    Print(table);
    // Nothing else changed: the differing pixels are the label's and the digits'.
    auto differing = [&](const IntRect& r) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Counts just the changed pixels inside r, so the same lambda serves for the whole
                // canvas and for parts of it.
                const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                if (inside && pane.Bits()[y * kWidth + x] != table.Bits()[y * kWidth + x]) ++n;
            }
        return n;
    };
    const IntRect all{0, 0, kWidth, kHeight};
    // Equal counts mean that no pixel outside the label's rectangle changed.
    EXPECT_EQ(differing(all), differing(area));
    // In a pane 1000 wide this is x 890 to 960 for the label, and the next line's x 960 to 986 for
    // the digits. Both need their own minimum, so neither can be missing unnoticed.
    EXPECT_GT(differing(IntRect{W - 110, 30, W - 40, 55}), 200);  // "xjf"
    EXPECT_GT(differing(IntRect{W - 40, 33, W - 40 + 26, area.bottom}), 20);  // "85"
    SavePng(table, "tableview_captured_total.png");
}

TEST_F(TableViewWin, PlayersComingAndGoingReachThePlatesAndThePointsPane)
{
    app.playing = false;
    PlayerRecord player{};
    player.chair = 2;  // position 1 for own chair 0
    player.userId = 77;
    std::strcpy(player.name, "seat2");
    view.OnPlayerEntered(player);
    EXPECT_EQ(view.SeatBoard().Plate(1).name, "seat2");
    EXPECT_TRUE(pane.Asked("add 77"));
    // MarkReady takes a chair, not a position: chair 2 is plate 1 and chair 1 is plate 0.
    view.SeatBoard().MarkReady(2);
    view.SeatBoard().MarkReady(1);  // position 0 stays ready across the next hand
    view.OnPlayerLeft(player);
    EXPECT_EQ(view.SeatBoard().Plate(1).name, "");
    // The ready mark must leave with the player, or the next one at that seat would appear ready
    // at once.
    EXPECT_FALSE(view.SeatBoard().Plate(1).ready);
    EXPECT_TRUE(pane.Asked("remove 77"));
    // The table cleared for the next hand keeps the ready marks and clears the captured cards.
    view.ClearForNextHand(1, 3);
    EXPECT_TRUE(view.SeatBoard().Plate(0).ready);
    EXPECT_TRUE(pane.Asked("clearCaptured"));
    view.ShowWaitingForTable();
    EXPECT_TRUE(pane.Asked("waiting"));
    EXPECT_EQ(state.GetChairLevel(0), 0);
    view.OnSeatList();
    EXPECT_TRUE(pane.Asked("clearPlayers"));
    // An all-zero record carries no ready flags; the pane is still told to rebuild its list from
    // it.
    std::vector<uint8_t> moved(sizeof(MovedTableRecord), 0);
    view.OnMovedTable(moved.data(), moved.size());
    EXPECT_TRUE(pane.Asked("rebuild"));
}

TEST_F(TableViewWin, APlayerWhoLeftLeavesAnEmptyPlateInRoomsWithTypeBitOne)
{
    app.playing = false;
    app.roomType = RoomType::kServerSeatsBit1;
    view.SeatBoard().LoadPlayers({});
    PlayerRecord player{};
    player.chair = 1;  // position 0
    player.userId = 55;
    std::strcpy(player.name, "gone");
    view.OnPlayerEntered(player);
    view.OnPlayerLeft(player);
    // Back in the chair's plate through the application's records, then cleared at the next hand.
    view.OnPlayerEntered(player);
    view.OnPlayerLeft(player);
    // Puts the name back on the plate after the player has left, so that the clearing has
    // something to remove. Without this the empty name below would prove nothing.
    view.SeatBoard().SetPlayer(player);
    view.ClearForNextHand(1, 3);
    EXPECT_EQ(view.SeatBoard().Plate(0).name, "");
    // The player who left was last known at chair 1; no plate, that one included, may come out of
    // the clearing marked as banker.
    for (int p = 0; p < 4; ++p) EXPECT_FALSE(view.SeatBoard().Plate(p).banker) << p;
}

// The own hand's slots lie at their offsets from the hand's rectangle: a click
// on the visible strip of a card raises that card and no other, wherever the
// centred hand begins, and a second click lowers it.
TEST_F(TableViewWin, AClickOnAnOwnCardsVisibleStripRaisesThatCard)
{
    Playing();
    OwnHand({Card(0, 5), Card(1, 9), Card(3, 12), Card(2, 4)});
    CCardArea& area = view.CardArea();
    const IntRect origin = area.GetHandRect(kOwnPosition);
    // Slots before the first card are empty in a centred hand, so the loop has to run from the
    // first to the last filled slot and not from 0.
    const int first = area.FirstCardSlot(kOwnPosition);
    ASSERT_GT(first, 0) << "a short hand is centred";
    for (int slot = first; slot <= area.LastCardSlot(kOwnPosition); ++slot) {
        const CardSlot* s = area.HandSlot(kOwnPosition, slot);
        ASSERT_TRUE(s && s->present);
        // 8 right and 48 down from the slot's corner falls on the left strip that the next card
        // leaves free. Slot offsets are relative to the hand's rectangle, so its origin is added
        // to get client coordinates.
        const LPARAM at = MAKELPARAM(origin.left + s->x + 8, origin.top + s->y + 48);
        ::SendMessageA(view.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(view.m_hWnd, WM_LBUTTONUP, 0, at);
        // Checks every card, not just the clicked one. It works because each round ends with the
        // card lowered again, so the next round starts with nothing raised.
        for (int k = first; k <= area.LastCardSlot(kOwnPosition); ++k)
            EXPECT_EQ(area.IsSelected(kOwnPosition, k), k == slot) << slot << " " << k;
        // Raised, the card still answers at its new place.
        const LPARAM raised = MAKELPARAM(origin.left + s->x + 8, origin.top + s->y + 48);
        ::SendMessageA(view.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, raised);
        ::SendMessageA(view.m_hWnd, WM_LBUTTONUP, 0, raised);
        EXPECT_FALSE(area.IsSelected(kOwnPosition, slot)) << slot;
    }
}

}  // namespace
