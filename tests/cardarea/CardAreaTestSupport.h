/*
 * Lets card area code run in a test without a real window, sound or message box. The fakes answer
 * queries from public fields that a test sets beforehand, and write down the commands they receive
 * for it to check afterwards. Calls whose arguments matter in sequence go into vectors, plain
 * signals are only counted, and button and timer settings keep the latest value per id. The fakes
 * share no state, so the order of calls to two different fakes cannot be read from their records.
 */
#pragma once
// Card codes by suit and rank, and stand-ins for everything the card area calls.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/CardAreaHost.h"
#include "game/ITableSurface.h"
#include "rules/CardCodes.h"

namespace cardareatest {

// Suits 0 diamonds .. 3 spades; rank 1 the "2" .. 13 the ace; copy 0 or 1.
inline int Card(int suit, int rank, int copy = 0)
{
    // Each suit takes 26 consecutive codes, 13 for each copy. Card(2, 5) is 52 + 0 + 4 = 56, and
    // Card(3, 13, 1) is 78 + 13 + 12 = 103, just below the jokers. Nothing checks the range:
    // Card(1, 0) gives 25, which is the second ace of suit 0.
    return suit * 26 + copy * 13 + rank - 1;
}
// The jokers alternate small and big, so the two copies of a joker are 2 codes apart, not 13 as
// with the suited cards.
constexpr int kSmallJoker = 104;
constexpr int kBigJoker = 105;
constexpr int kSmallJoker2 = 106;
constexpr int kBigJoker2 = 107;
constexpr int D = kSuitDiamonds, C = kSuitClubs, H = kSuitHearts, S = kSuitSpades;

// A 33-entry list from the cards, -1 padded.
inline std::vector<int> List(std::vector<int> cards)
{
    // The parameter is a copy, so the caller's list keeps its length. A list longer than
    // kHandListSize would be cut to it.
    cards.resize(kHandListSize, kNoCard);
    return cards;
}

class FakeSurface : public ITableSurface {
public:
    // The getters read the fields on every call, so a test can change the chair or the view size
    // between two steps.
    FakeSurface(int ownChair, int width, int height) : ownChair(ownChair), width(width), height(height) {}
    int GetOwnChair() const override { return ownChair; }
    int GetViewWidth() const override { return width; }
    int GetViewHeight() const override { return height; }
    int ownChair;
    int width;
    int height;
};

class FakeView : public ICardAreaView {
public:
    void ShowButton(int id, bool show) override { shown[id] = show; }
    void EnableButton(int id, bool enable) override { enabled[id] = enable; }
    void ShowBuryButton(bool show) override { buryShown.push_back(show); }
    void SetTimer(int id, int ms) override { timers[id] = ms; }
    // The entry in timers stays, so a killed timer is still found there; a test has to look in
    // killed as well.
    void KillTimer(int id) override { killed.push_back(id); }
    void SendCommand(int id) override { commands.push_back(id); }
    void ClearSelection() override { ++selectionCleared; }
    void ShowInfoWindow() override { ++infoShown; }
    void DrawInfoCorner() override { ++infoDrawn; }
    void StartClock() override { ++clockStarted; }
    void NoteExchangeStart() override { ++exchangeNoted; }
    void Repaint(const IntRect& area) override { repaints.push_back(area); }
    void RepaintAll() override { ++fullRepaints; }
    void PaintFlightFrame(const IntRect& from, const IntRect& to, int face, FlightKind kind) override
    {
        // The three vectors grow together, so one index describes the same frame in each of them.
        frames.push_back({from, to});
        frameFaces.push_back(face);
        frameKinds.push_back(kind);
    }
    // An id that was never mentioned reads as false, just like a hidden button; only the map
    // itself tells the two apart. The lookup uses find because operator[] would insert an entry
    // and cannot be called in a const method.
    bool IsShown(int id) const { auto it = shown.find(id); return it != shown.end() && it->second; }
    bool IsEnabled(int id) const { auto it = enabled.find(id); return it != enabled.end() && it->second; }

    std::map<int, bool> shown;
    std::map<int, bool> enabled;
    std::vector<bool> buryShown;
    std::map<int, int> timers;
    std::vector<int> killed;
    std::vector<int> commands;
    int selectionCleared = 0;
    int infoShown = 0;
    int infoDrawn = 0;
    int clockStarted = 0;
    int exchangeNoted = 0;
    std::vector<IntRect> repaints;
    int fullRepaints = 0;
    std::vector<std::pair<IntRect, IntRect>> frames;
    std::vector<int> frameFaces;
    std::vector<FlightKind> frameKinds;
};

class FakeApp : public ICardAreaApp {
public:
    bool IsLookerOn() const override { return lookerOn; }
    bool IsSmallScreen() const override { return smallScreen; }
    void PlaySound(int id) override { sounds.push_back(id); }
    void StopSound() override { ++soundsStopped; }
    void Pause(int ms) override { pauses.push_back(ms); }
    void ShowMessageBox(const std::string& text) override
    {
        boxes.push_back(text);
        // The text is recorded first, so the hook already finds it in boxes. The hook runs before
        // ShowMessageBox returns, which lets a test act while the box would be open. An empty
        // std::function throws when called, hence the check.
        if (onBox) onBox();
    }
    void ShowChatLine(const char* line) override { chat.push_back(line); }

    bool lookerOn = false;
    bool smallScreen = false;
    std::vector<int> sounds;
    int soundsStopped = 0;
    std::vector<int> pauses;
    std::vector<std::string> boxes;
    std::vector<std::string> chat;
    std::function<void()> onBox;
};

class FakeRequests : public ICardAreaRequests {
public:
    bool CallTrump(int card, int count) override
    {
        calls.push_back({card, count});
        return true;
    }
    bool Bury(std::string& text, const int (&cards)[8]) override
    {
        // The array's eight cards are copied, so the record outlives the caller's array. The
        // request is recorded and text overwritten whether accept is true or false.
        buried.emplace_back(cards, cards + 8);
        text = replyText;
        return accept;
    }
    bool accept = true;
    std::string replyText;
    std::vector<std::pair<int, int>> calls;
    std::vector<std::vector<int>> buried;
};

class FakeSeatBoard : public ICardAreaSeatBoard {
public:
    int GetCountdownPosition() const override { return position; }
    // Leaves position alone, so GetCountdownPosition still reports the last started place after an
    // erase.
    void EraseCountdown() override { ++erased; }
    void StartCountdown(int p, int seconds) override
    {
        position = p;
        started.push_back({p, seconds});
    }
    int position = -1;
    int erased = 0;
    std::vector<std::pair<int, int>> started;
};

class FakePointsPane : public ICardAreaPointsPane {
public:
    bool HasCard(int card) const override
    {
        for (int c : cards)
            if (c == card) return true;
        return false;
    }
    bool FindFreePlace(int& x, int& y) const override
    {
        // A full pane returns false and leaves x and y untouched. With two cards held, the next
        // place is x = 10 + 14 * 2 = 38. Nothing is reserved: the answer moves on only after
        // AddCapturedCard, which itself checks neither capacity nor duplicates.
        if (static_cast<int>(cards.size()) >= capacity) return false;
        x = 10 + 14 * static_cast<int>(cards.size());
        y = 300;
        return true;
    }
    void AddCapturedCard(int card) override { cards.push_back(card); }
    int capacity = 24;
    std::vector<int> cards;
};

}  // namespace cardareatest
