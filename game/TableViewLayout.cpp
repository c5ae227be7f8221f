/*
 * Computes control rectangles from the client size and derives the visible buttons from the state
 * of the hand. ButtonPhaseOf reduces the state's flags to one phase, ButtonsShownIn lists that
 * phase's buttons, and PhaseButtonChanges turns the list into a show or hide entry for each
 * governed button. Nothing is kept between calls.
 */
#include "game/TableViewLayout.h"

#include <algorithm>
#include <cstdio>

#include "rules/CardCodes.h"

namespace {
IntRect Box(int x, int y, int w, int h) { return IntRect{x, y, x + w, y + h}; }
}  // namespace

// The pointer refers into controls, so it is valid only while that vector is unchanged.
const IntRect* TableViewLayout::Find(int id) const
{
    for (const auto& c : controls)
        if (c.id == id) return &c.rect;
    return nullptr;
}

// Start, play and bury share one place because no phase shows two of them. At 800 x 600 the start
// button covers x 360 to 436 and y 416 to 446. Small sizes are not clamped and can give negative
// coordinates.
TableViewLayout LayoutTableView(int W, int H, bool smallScreen)
{
    using namespace TableButton;
    TableViewLayout out;
    auto add = [&](int id, IntRect r) { out.controls.push_back({id, r}); };
    add(kExchange, Box(W / 2 + 10, H - 184, 64, 30));
    add(kPass, Box(W / 2 - 90, H - 184, 64, 30));
    add(kLevelsLabel, Box(W - 42, 4, 38, 15));
    add(kStart, Box(W / 2 - 40, H - 184, 76, 30));
    add(kPlay, Box(W / 2 - 40, H - 184, 64, 30));
    add(kBury, Box(W / 2 - 40, H - 184, 64, 30));
    add(kAskToWatch, Box(0, H - 28, 76, 22));
    add(kChangeTable, Box(W - 81, H - 35, 76, 30));
    add(kTableAlt, Box(W - 81, H - 35, 76, 30));
    add(kCode2D, Box(-10, H - 120, 114, 138));
    add(kAutoPlayOff, Box(W - 75, H - 160, 64, 27));
    add(kAutoPlayOn, Box(W - 75, H - 160, 64, 27));
    add(kPeekPreviousTrick, Box(W - 75, H - 120, 64, 27));
    add(kPeekCaptured, Box(W - 75, H - 80, 64, 27));
    add(kPeekBottom, Box(W - 75, H - 40, 64, 27));
    const int c = smallScreen ? H - 160 : H - 182;
    const int b = smallScreen ? W - 110 : W - 140;
    add(kCallSpades, Box(b - 105, c, 29, 37));
    add(kCallHearts, Box(b - 70, c, 29, 37));
    add(kCallClubs, Box(b - 35, c, 29, 37));
    add(kCallDiamonds, Box(b, c, 29, 37));
    // The frame follows the same b and c as the call buttons: with b = 660 it runs from 545 to
    // 715, around buttons from 555 to 689.
    out.callFrame = IntRect{b - 115, c, b + 55, c + 37};
    return out;
}

std::vector<int> ButtonsShownIn(ButtonPhase phase, bool lookerOn, bool exchangeRoundOver)
{
    using namespace TableButton;
    if (lookerOn) return {kAskToWatch};
    std::vector<int> out;
    switch (phase) {
    case ButtonPhase::BetweenHands: out = {kStart}; break;
    case ButtonPhase::Calling: out = {kCallDiamonds, kCallClubs, kCallHearts, kCallSpades}; break;
    case ButtonPhase::BankerBuries: out = {kBury}; break;
    case ButtonPhase::OwnExchangeTurn: out = {kExchange, kPass}; break;
    case ButtonPhase::OwnPlayTurn: out = {kPlay}; break;
    case ButtonPhase::OthersTurn:
    case ButtonPhase::Over: break;
    }
    if (exchangeRoundOver && (phase == ButtonPhase::OwnPlayTurn || phase == ButtonPhase::OthersTurn))
        out.push_back(kAutoPlayOn);
    return out;
}

// The watch button is not among kPhaseButtons, so for a looker-on every entry here says hide.
std::vector<ButtonChange> PhaseButtonChanges(ButtonPhase phase, bool lookerOn, bool exchangeRoundOver)
{
    const std::vector<int> shown = ButtonsShownIn(phase, lookerOn, exchangeRoundOver);
    std::vector<ButtonChange> out;
    for (int id : kPhaseButtons)
        out.push_back({id, std::find(shown.begin(), shown.end(), id) != shown.end()});
    return out;
}

// The first matching flag decides, so the order of the tests matters. The banker gets no exchange
// buttons even on the own turn, and in.calling is not read: a running game with only that flag set
// ends as Over.
ButtonPhase ButtonPhaseOf(const ButtonPhaseInput& in)
{
    if (!in.gameRuns) return ButtonPhase::BetweenHands;
    if (in.burying) return in.ownBanker && in.ownHoldsBottom ? ButtonPhase::BankerBuries : ButtonPhase::OthersTurn;
    if (in.exchanging)
        return in.ownTurn && !in.ownBanker ? ButtonPhase::OwnExchangeTurn : ButtonPhase::OthersTurn;
    if (in.playing) return in.ownTurn ? ButtonPhase::OwnPlayTurn : ButtonPhase::OthersTurn;
    return ButtonPhase::Over;
}

// Ten raised cards give "duo" with 2, five give "shao" with 3, and eight leave the bitmap null.
BuryOverlay BuryButtonOverlay(int raisedCount)
{
    if (raisedCount > 8) return {"duo", raisedCount - 8};
    if (raisedCount < 8) return {"shao", 8 - raisedCount};
    return {};
}

int CallCountToSend(int sameCards, bool fewerOverrides)
{
    if (sameCards > 1 && fewerOverrides) return sameCards - 1;
    return sameCards;
}

int CallButtonForCard(int card)
{
    // Jokers have no suit button, and the check also keeps a bad code from indexing the table,
    // which is in suit order 0 to 3.
    if (card < 0 || card >= kFirstJokerCode) return 0;
    static const int buttons[4] = {TableButton::kCallDiamonds, TableButton::kCallClubs, TableButton::kCallHearts,
                                   TableButton::kCallSpades};
    return buttons[CardSuitOf(card)];
}

std::string LevelsLabelText(const char* bankerSide, const char* otherSide)
{
    std::string s = bankerSide ? bankerSide : "";
    s += ':';
    s += otherSide ? otherSide : "";
    return s;
}

std::string WaitingText(int dots)
{
    std::string s = "请耐心等待系统分桌";
    // The second modulo keeps negative counts in 0..3: for -1 the steps give -1, then 3, then 3.
    const int n = ((dots % 4) + 4) % 4;
    for (int i = 0; i < n; ++i) s += "。";
    return s;
}

std::string QuitCountdownText(int seconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "强退倒计时: %d秒", seconds);
    return text;
}
