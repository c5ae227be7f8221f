#pragma once
// The rule-flag word of the rules object (constructor argument 5), the status
// word and the per-chair state bits.

namespace RuleFlags {
// Trump calling.
constexpr int kJokerCall = 0x1;              // calls with jokers, given at least as many jokers as packs
constexpr int kOverturnLowerSuit = 0x2;      // an equal-count call may overturn a lower-ranking suit
constexpr int kOverturnOwnCall = 0x4;        // a chair may overturn its own call with another suit
constexpr int kReinforceOwnCall = 0x8;       // a chair may reinforce its own call in the same suit
constexpr int kNoCallAfterStanding = 0x10;   // once a call stands, no further call
// Following and throwing.
constexpr int kFollowStructure = 0x20;       // a follow must match the lead's pairs and tractors
constexpr int kThrowAllowed = 0x40;
constexpr int kThrowCardByCard = 0x80;       // a throw is checked against every other card of its class
constexpr int kForceFirstBeaten = 0x100;     // forced cards of a failed throw by the first beaten group
constexpr int kForceMostCopies = 0x200;      // variant of 0x100: the kind with the most copies
constexpr int kForceLowestBeaten = 0x400;    // variant of 0x100: the lowest beaten kind
// Card order and tractors.
constexpr int kOwnLevelCardPlain = 0x800;    // the trump suit's level card is a plain trump (own-suit flag)
constexpr int kNoJokerLevelTractor = 0x1000; // jokers and level cards form no tractor, but small + big joker
constexpr int kAceTwoAdjacent = 0x2000;      // ace and two adjacent when the level is neither
// Levels.
constexpr int kStopAtAce = 0x4000;
constexpr int kLevelGapNotAdjacent = 0x8000; // the ranks beside the level rank are not adjacent
constexpr int kThrowIgnoresOwnCards = 0x10000;
constexpr int kForceLowestGroup = 0x20000;   // a failed throw forces the group holding its lowest card
// Banker bidding.
constexpr int kBidOneRound = 0x100000;
constexpr int kBidDescending = 0x200000;
// Start and settlement.
constexpr int kNoDepositCheck = 0x400000;
constexpr int kSettleAsFlag100000 = 0x1000000; // acts as if a player had flag 0x100000
constexpr int kSettleWinLimit = 0x2000000;     // wins at or above the win limit are reported
constexpr int kLossCapOwnSilver = 0x4000000;   // a loser pays at most its own silver

// The word every table of this game uses.
constexpr int kGame = kOverturnLowerSuit | kOverturnOwnCall | kThrowAllowed | kThrowCardByCard |
                      kNoJokerLevelTractor | kAceTwoAdjacent | kStopAtAce | kLevelGapNotAdjacent |
                      kForceLowestGroup;
static_assert(kGame == 0x2F0C6, "the game's rule word");
}  // namespace RuleFlags

namespace TableStatus {
constexpr int kGameRunning = 0x1;
constexpr int kBidding = 0x2;
constexpr int kCalling = 0x4;
constexpr int kBurying = 0x8;
constexpr int kPlaying = 0x100;
constexpr int kTrickOpen = 0x200;
constexpr int kServerFlag = 0x1000;   // set and cleared by the server's own two operations
constexpr int kExchange = 0x2000;
}  // namespace TableStatus

namespace ChairState {
constexpr int kReady = 0x1;           // required of every chair before the player table is filled
constexpr int kActed = 0x2;
constexpr int kCallingDone = 0x4;
}  // namespace ChairState
