#pragma once
// Where the table view's controls go for a client size, which buttons a phase
// of the hand shows, and the small texts and pictures on them. Platform-neutral.

#include <string>
#include <vector>

#include "controls/ControlGeometry.h"

namespace TableButton {
constexpr int kStart = 1046;
constexpr int kBury = 1047;
constexpr int kPlay = 1048;
constexpr int kCallBigJoker = 1049;
constexpr int kCallSmallJoker = 1050;
constexpr int kCallDiamonds = 1051;
constexpr int kCallClubs = 1052;
constexpr int kCallHearts = 1053;
constexpr int kCallSpades = 1054;
constexpr int kPeekBottom = 1055;
constexpr int kAskToWatch = 1056;
constexpr int kPeekCaptured = 1057;
constexpr int kPeekPreviousTrick = 1058;
constexpr int kExchange = 1068;
constexpr int kPass = 1069;
constexpr int kTest = 1070;
constexpr int kLevelsLabel = 1071;
constexpr int kAutoPlayOn = 1107;
constexpr int kAutoPlayOff = 1109;
constexpr int kChangeTable = 1110;
constexpr int kTableAlt = 1111;
constexpr int kCode2D = 1112;
}  // namespace TableButton

struct ControlPlace {
    int id = 0;
    IntRect rect;
};

struct TableViewLayout {
    std::vector<ControlPlace> controls;
    IntRect callFrame;  // the "callkuang" frame of the call buttons
    const IntRect* Find(int id) const;
};

TableViewLayout LayoutTableView(int width, int height, bool smallScreen);

// Where a hand stands, as far as the buttons go.
enum class ButtonPhase {
    BetweenHands,     // the start button
    Calling,          // deal and call countdown: the four call buttons
    BankerBuries,     // the own chair holds the bottom: the bury button
    OwnExchangeTurn,  // exchange and pass
    OwnPlayTurn,      // play and auto-play on
    OthersTurn,       // auto-play on after the exchange round
    Over,
};

// The buttons shown in a phase; a looker-on sees only the watch button.
std::vector<int> ButtonsShownIn(ButtonPhase phase, bool lookerOn, bool exchangeRoundOver);

// The buttons the phases govern: start, the four level calls, bury, play,
// exchange, pass and auto-play on. The others (peeks, watch, table change,
// code) follow their own events.
inline constexpr int kPhaseButtons[] = {TableButton::kStart,      TableButton::kCallDiamonds, TableButton::kCallClubs,
                                        TableButton::kCallHearts, TableButton::kCallSpades,   TableButton::kBury,
                                        TableButton::kPlay,       TableButton::kExchange,     TableButton::kPass,
                                        TableButton::kAutoPlayOn};
struct ButtonChange {
    int id = 0;
    bool show = false;
};
// Every governed button, shown when the phase lists it and hidden otherwise.
std::vector<ButtonChange> PhaseButtonChanges(ButtonPhase phase, bool lookerOn, bool exchangeRoundOver);

// Where a hand read again from the table state stands, as far as the buttons go.
struct ButtonPhaseInput {
    bool gameRuns = false;
    bool calling = false;
    bool burying = false;
    bool exchanging = false;
    bool playing = false;
    bool ownBanker = false;
    bool ownHoldsBottom = false;  // 33 cards in the own hand
    bool ownTurn = false;         // the state's current chair is the own chair
};
// Between hands without a game; a calling hand read again has sent its pass, so none of its buttons.
ButtonPhase ButtonPhaseOf(const ButtonPhaseInput& in);

// The bury button's picture: "duo" with the surplus, "shao" with the shortfall,
// nothing with exactly eight raised.
struct BuryOverlay {
    const char* bitmap = nullptr;
    int number = 0;
};
BuryOverlay BuryButtonOverlay(int raisedCount);

// The count a call sends: one card fewer when that already overrides.
int CallCountToSend(int sameCards, bool fewerOverrides);
// The call button of a card's suit; 0 for a joker or a bad code.
int CallButtonForCard(int card);

// "%s:%s" of the two sides' level names.
std::string LevelsLabelText(const char* bankerSide, const char* otherSide);

// The waiting text with waitingDots mod 4 dots.
std::string WaitingText(int dots);
std::string QuitCountdownText(int seconds);
