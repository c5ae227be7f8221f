/*
 * Drives a card table of four chairs through the steps of a server-side play and checks the state
 * left behind. Cards sent for a chair go through validation, and what validation accepts, not what
 * was sent, is recorded, taken from the hand and scored before the turn moves on. The fixture
 * deals four known hands before each of its tests, so winners, points and hand counts can be
 * worked out by hand. Some tests call recording or automatic play directly, and the last one
 * checks how a play request is read from raw bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/follow/FollowTestSupport.h"

using namespace followtest;

namespace {

// Turns run downwards, 2, 1, 0, 3, so in a trick led by chair 2 the play at index 2 belongs to
// chair 0.
class ServerPlay : public FollowTest {
protected:
    // Chair 2 leads; trump hearts, level seven.
    void SetUp() override
    {
        SetHands(rules, {"S3 S9 SK H5 C4", "SA S4 D6 D9", "SQ SJ S2 CT", "S5 ST H7 HK"});
        rules.m_trumpSuit = H;
        rules.m_level = RankOfFace('7');
        rules.SetCurrentChair(2);
        rules.SetStatusBits(TableStatus::kGameRunning | TableStatus::kPlaying);
    }

    // The server's course of one accepted play of the current chair.
    int Play(const std::string& cards, std::vector<int>* accepted = nullptr)
    {
        // The chair is read before anything else because AdvanceTurn changes the current chair,
        // while TrickOverFlags still needs the one that played.
        const int chair = rules.GetCurrentChair();
        std::vector<int> play = Codes(cards);
        std::vector<int> out(kPlayListSize, 77);
        int result = rules.ValidatePlay(chair, play.data(), static_cast<int>(play.size()), out.data());
        if (accepted) *accepted = out;
        // A refusal ends here with the turn unchanged, so the next call of Play speaks for the
        // same chair.
        if (result == 0) return 0;
        // Recording and removal work from out, because a result of -1 means a throw was cut down
        // and only the forced cards may leave the hand. kSingle is passed for plays of any size,
        // since RecordPlay works out the type itself.
        EXPECT_EQ(rules.RecordPlay(chair, out.data(), CardType::kSingle), 1);
        EXPECT_EQ(rules.RemovePlayed(chair, out.data()), CountNonNegative(out.data(), kPlayListSize));
        rules.CollectTrickPoints(out.data(), 0, 0);
        rules.AfterPlayStatus();
        rules.AdvanceTurn();
        rules.TrickOverFlags(chair);
        return result;
    }
};

TEST_F(ServerPlay, RefusesPlaysThatAreNotTheChairs)
{
    struct Case {
        const char* what;
        int chair;
        std::vector<int> play;
    } cases[] = {
        {"a card of another chair", 2, Codes("SA")},
        {"a card nobody holds", 2, Codes("DA")},
        {"a card twice", 2, {Codes("SQ")[0], Codes("SQ")[0]}},
        {"a code past the jokers", 2, {108}},
        {"the automatic-choice marker", 2, {kAutoChoiceMarker}},
        {"a negative code", 2, {-2}},
        {"no card at all", 2, {-1, -1}},
        {"no chair", 4, Codes("SQ")},
        {"no chair", -1, Codes("SQ")},
    };
    for (const Case& c : cases) {
        // 77 is not negative, so a count of 0 below shows that a refusal empties the output list
        // and leaves none of the old values.
        std::vector<int> out(kPlayListSize, 77);
        EXPECT_EQ(rules.ValidatePlay(c.chair, c.play.data(), static_cast<int>(c.play.size()), out.data()), 0)
            << c.what;
        EXPECT_EQ(CountNonNegative(out.data(), kPlayListSize), 0) << c.what;
    }
    std::vector<int> play = Codes("SQ");
    std::vector<int> out(kPlayListSize, 77);
    EXPECT_EQ(rules.ValidatePlay(2, play.data(), 0, out.data()), 0);
    // play holds one code while the count claims more than a list can take, so the count has to be
    // refused before the cards are read.
    EXPECT_EQ(rules.ValidatePlay(2, play.data(), kPlayListSize + 1, out.data()), 0);
    EXPECT_EQ(rules.ValidatePlay(2, nullptr, 1, out.data()), 0);
    EXPECT_EQ(rules.ValidatePlay(2, play.data(), 1, nullptr), 0);
    // Empty places between the cards are allowed.
    std::vector<int> spaced = {-1, Codes("SQ")[0], -1};
    EXPECT_EQ(rules.ValidatePlay(2, spaced.data(), 3, out.data()), 1);
    EXPECT_EQ(OrderTokens(out.data(), kPlayListSize), "SQ");
}

TEST_F(ServerPlay, ChecksFollowsAgainstTheLead)
{
    ASSERT_EQ(Play("SQ"), 1);
    EXPECT_EQ(rules.GetCurrentChair(), 1);
    EXPECT_EQ(Play("D6"), 0);    // chair 1 holds spades
    EXPECT_EQ(Play("SA S4"), 0);   // one card only
    EXPECT_EQ(Play("SA"), 1);
    EXPECT_EQ(Play("H5"), 0);    // chair 0 holds spades too
    EXPECT_EQ(Play("S3"), 1);
    EXPECT_EQ(Play("H7"), 0);    // chair 3 holds spades
    EXPECT_EQ(Play("ST"), 1);
    // Ace of spades wins; the ten goes to chair 1.
    EXPECT_EQ(rules.GetCurrentChair(), 1);
    EXPECT_EQ(rules.m_playsInTrick, 0);
    EXPECT_EQ(rules.m_trickPoints[1], 10);
    EXPECT_EQ(rules.m_capturedCount[1], 1);
    EXPECT_EQ(TokenOf(rules.m_capturedPoints[1][0]), "ST");
    // m_lastTrick is indexed by chair, unlike m_plays and m_playTypes, which go by the order of
    // play.
    EXPECT_EQ(OrderTokens(rules.m_lastTrick[3], kPlayListSize), "ST");
    EXPECT_EQ(OrderTokens(rules.m_lastTrick[1], kPlayListSize), "SA");
    EXPECT_EQ(rules.m_status & TableStatus::kTrickOpen, 0);
    EXPECT_EQ(rules.HandCount(2), 3);
}

TEST_F(ServerPlay, RecordsItsOwnReadingOfTheCards)
{
    // These calls skip ValidatePlay, so only the recording rules are at work: chair 0's single S3
    // is stored below although the lead had two cards.
    std::vector<int> pair = List("SQ SJ");
    ASSERT_EQ(rules.RecordPlay(2, pair.data(), CardType::kPair), 1);   // a throw, whatever the sender says
    EXPECT_EQ(rules.m_playTypes[0], CardType::kThrow);
    EXPECT_EQ(rules.m_leadCount, 2);
    EXPECT_EQ(rules.m_leadClass, S);
    rules.AdvanceTurn();
    std::vector<int> follow = List("SA S4");
    ASSERT_EQ(rules.RecordPlay(1, follow.data(), CardType::kPairTractor), 1);
    EXPECT_EQ(rules.m_playTypes[1], CardType::kThrow);
    // Codes that are no card are not recorded.
    std::vector<int> odd = List("S3");
    odd[4] = kAutoChoiceMarker;
    odd[7] = 130;
    rules.AdvanceTurn();
    ASSERT_EQ(rules.RecordPlay(0, odd.data(), CardType::kSingle), 1);
    EXPECT_EQ(OrderTokens(rules.m_plays[2], kPlayListSize), "S3");
    std::vector<int> none = List("");
    rules.AdvanceTurn();
    // A list without a card is refused, and so is a chair outside the table even when its list
    // holds S3.
    EXPECT_EQ(rules.RecordPlay(3, none.data(), CardType::kSingle), 0);
    EXPECT_EQ(rules.RecordPlay(9, odd.data(), CardType::kSingle), 0);
}

TEST_F(ServerPlay, AFailedThrowIsForcedDownToItsLowestCard)
{
    // Chair 2 throws queen and jack of spades; chair 1's ace beats them.
    std::vector<int> accepted;
    EXPECT_EQ(Play("SQ SJ", &accepted), -1);
    EXPECT_EQ(OrderTokens(accepted.data(), kPlayListSize), "SJ");
    // The forced card sets the lead, so the others owe one card and not the two that were thrown.
    EXPECT_EQ(rules.m_leadCount, 1);
    EXPECT_EQ(rules.m_playTypes[0], CardType::kSingle);
    EXPECT_EQ(rules.IsInHand(2, Codes("SQ")[0]), 1);
    EXPECT_EQ(rules.IsInHand(2, Codes("SJ")[0]), 0);
}

TEST_F(ServerPlay, AThrowThatHoldsIsAccepted)
{
    SetHands(rules, {"S3 S9 H5 C4", "S2 S4 D6 D9", "SA SK SQ CT", "S5 ST H7 HK"});
    std::vector<int> accepted;
    // The highest spades elsewhere are S9, S4 and ST, so not even the queen can be beaten.
    EXPECT_EQ(Play("SA SK SQ", &accepted), 1);
    EXPECT_EQ(ListTokens(accepted), "SQ SK SA");
    EXPECT_EQ(rules.m_playTypes[0], CardType::kThrow);
    // Without throws the same lead is refused.
    SetHands(rules, {"S3 S9 H5 C4", "S2 S4 D6 D9", "SA SK SQ CT", "S5 ST H7 HK"});
    // The accepted throw left one play in the trick and passed the turn on; both are put back so
    // that the same cards are a lead again.
    rules.m_playsInTrick = 0;
    rules.SetCurrentChair(2);
    SetFlags(0, RuleFlags::kThrowAllowed);
    EXPECT_EQ(Play("SA SK SQ"), 0);
}

TEST_F(ServerPlay, TheHandIsOverWithTheLastTrick)
{
    // Three hands are empty after S3, yet the end flag waits for S6, which completes the trick and
    // brings the five points of S5 to chair 3.
    SetHands(rules, {"S3", "S4", "S5", "S6"});
    EXPECT_EQ(Play("S5"), 1);
    EXPECT_EQ(rules.m_endFlags, 0);
    EXPECT_EQ(rules.m_status & TableStatus::kTrickOpen, TableStatus::kTrickOpen);
    EXPECT_EQ(Play("S4"), 1);
    EXPECT_EQ(Play("S3"), 1);
    EXPECT_EQ(rules.m_endFlags, 0);   // the trick is still open
    EXPECT_EQ(Play("S6"), 1);
    EXPECT_EQ(rules.m_endFlags & 0x1, 0x1);
    EXPECT_EQ(rules.GetCurrentChair(), 3);
    EXPECT_EQ(rules.m_trickPoints[3], 5);
}

TEST_F(ServerPlay, GetPlayOfGivesTheChairsPlay)
{
    Play("SQ");
    Play("SA");
    std::vector<int> out(kPlayListSize, 77);
    EXPECT_EQ(rules.GetPlayOf(1, out.data()), 1);
    EXPECT_EQ(OrderTokens(out.data(), kPlayListSize), "SA");
    // out still holds SA from the call before, so a chair that has not played must get an emptied
    // list.
    EXPECT_EQ(rules.GetPlayOf(0, out.data()), 0);
    EXPECT_EQ(CountNonNegative(out.data(), kPlayListSize), 0);
    EXPECT_EQ(rules.GetPlayOf(12, out.data()), 0);
}

TEST_F(ServerPlay, AutomaticPlayFillsTheWholeRecord)
{
    // The request for an absent chair carries no cards: 104 bytes.
    PlayCardsRequest wire;
    wire.header.chair = 2;
    wire.count = 0;
    unsigned char bytes[kPlayRequestHeadBytes];
    // Only the head is copied, so there are no card bytes to read and ReadPlayCardsRequest has to
    // put -1 in the card places itself.
    std::memcpy(bytes, &wire, sizeof bytes);
    PlayCardsRequest request;
    ASSERT_TRUE(ReadPlayCardsRequest(bytes, sizeof bytes, &request));
    EXPECT_EQ(request.cards[0], -1);
    ASSERT_EQ(rules.FillAutoPlay(&request), 1);   // a lead: the first card in record order (by code here)
    EXPECT_EQ(request.count, 1);
    EXPECT_EQ(request.cardType, CardType::kSingle);
    EXPECT_EQ(TokenOf(request.cards[0]), "CT");
    // A follow of three cards to a three-card lead.
    SetHands(rules, {"S3 S9 S8 H5 C4", "SA SK SQ", "S2 D6 D9 D2", "S5 ST H7 HK"});
    rules.SetCurrentChair(1);
    ASSERT_EQ(Play("SA SK SQ"), 1);
    // Chair 0 has exactly three spades for the three places, so its heart and its club stay out.
    request.header.chair = 0;
    ASSERT_EQ(rules.FillAutoPlay(&request), 1);
    EXPECT_EQ(request.count, 3);
    EXPECT_EQ(request.cardType, CardType::kThrow);
    EXPECT_EQ(OrderTokens(request.cards, kPlayRequestMaxCards), "S3 S8 S9");
    for (int i = 3; i < kPlayRequestMaxCards; ++i) EXPECT_EQ(request.cards[i], -1);
    EXPECT_EQ(PlayCardsRequestLength(request.count), 116);
    // Short of spades: the spade, then the others in record order.
    request.header.chair = 3;
    // The chair comes from the request and not from the turn, which is still with chair 0. Chair 3
    // has two spades, so H7 takes the third place.
    ASSERT_EQ(rules.FillAutoPlay(&request), 1);
    EXPECT_EQ(OrderTokens(request.cards, kPlayRequestMaxCards), "S5 ST H7");
    request.header.chair = 9;
    EXPECT_EQ(rules.FillAutoPlay(&request), 0);
    EXPECT_EQ(rules.FillAutoPlay(nullptr), 0);
}

TEST(PlayRequest, ReadingChecksTheLengthAndTheCount)
{
    PlayCardsRequest wire;
    wire.header.chair = 1;
    wire.count = 2;
    wire.cards[0] = 5;
    wire.cards[1] = 18;
    std::vector<unsigned char> bytes(sizeof wire);
    std::memcpy(bytes.data(), &wire, sizeof wire);
    PlayCardsRequest out;
    out.header.chair = 77;
    // Two cards need 104 + 2 * 4 = 112 bytes. 108 and 103 are refused, and out keeps its 77, so a
    // failed read leaves the chair in the target alone.
    EXPECT_FALSE(ReadPlayCardsRequest(bytes.data(), kPlayRequestHeadBytes + 4, &out));   // one card short
    EXPECT_FALSE(ReadPlayCardsRequest(bytes.data(), kPlayRequestHeadBytes - 1, &out));
    EXPECT_EQ(out.header.chair, 77);
    ASSERT_TRUE(ReadPlayCardsRequest(bytes.data(), kPlayRequestHeadBytes + 8, &out));
    EXPECT_EQ(out.header.chair, 1);
    EXPECT_EQ(out.cards[1], 18);
    EXPECT_EQ(out.cards[2], -1);
    // The buffer is full size here, so the count itself must be refused. Four bytes times 1 << 30
    // is 2^32, which wraps to 0 in 32 bits, so a length worked out before the count is bounded
    // could look short enough.
    for (int count : {-1, kPlayRequestMaxCards + 1, 1 << 30}) {
        wire.count = count;
        std::memcpy(bytes.data(), &wire, sizeof wire);
        EXPECT_FALSE(ReadPlayCardsRequest(bytes.data(), bytes.size(), &out)) << count;
    }
    EXPECT_EQ(PlayCardsRequestLength(25), 204);
    EXPECT_EQ(PlayCardsRequestLength(1), 108);
    EXPECT_EQ(PlayCardsRequestLength(-1), 0);
}

}  // namespace
