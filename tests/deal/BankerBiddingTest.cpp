/*
 * Feeds bids to BidForBanker and checks who becomes banker, at what amount and when the bidding
 * ends. A table of cases covers ascending and descending bidding, each with and without a limit of
 * one round, and one parameterised test plays every case from the same starting state. Separate
 * tests cover refused chairs, the full bid list and EndBidding, which sets the teams once the
 * banker is known.
 */
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/deal/DealTestSupport.h"

namespace dealtest {
namespace {

// Highest bid 400, lowest bid 0, default bid 100, four chairs.
struct Bid {
    int chair;
    int pass;
    // A pass makes the amount meaningless: in the case where all pass, an amount of 500 comes with
    // a pass and wins nothing.
    int amount;
};

struct BidCase {
    const char* what;
    int flags;
    int startBid;
    std::vector<Bid> bids;
    int doneAt;   // index of the bid that ends the bidding, -1 never
    int banker;   // the banker before the bidding is 1
    // While the bidding is open this stays at the starting bid, since amounts are settled only at
    // the end. If a round ends with passes alone it becomes the default bid, so a start of 250
    // ends at 100.
    int currentBid;
};

// GoogleTest finds this by argument type and prints the case's text in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const BidCase& c, std::ostream* os)
{
    *os << c.what;
}

constexpr int kAsc = 0;
constexpr int kOneRound = RuleFlags::kBidOneRound;
constexpr int kDesc = RuleFlags::kBidDescending;

// The chairs bid in the order 0, 3, 2, 1. In the first full round, chair 0 bids 150, chair 3
// passes, chair 2 bids 200 and chair 1 bids 120, so the fourth bid ends it and chair 2 is banker
// at 200. Descending cases mirror this, with the lowest amount taking it.
const BidCase kBidCases[] = {
    {"ascending: the highest bid wins at once", kAsc, 100, {{0, 0, 400}}, 0, 0, 400},
    {"ascending: above the highest too", kAsc, 100, {{0, 0, 150}, {3, 0, 450}}, 1, 3, 450},
    {"ascending without a round limit never ends", kAsc, 100,
     {{0, 0, 150}, {3, 0, 200}, {2, 0, 250}, {1, 0, 300}, {0, 0, 350}}, -1, 1, 100},
    {"one round: the highest amount takes it", kOneRound, 100,
     {{0, 0, 150}, {3, 1, 0}, {2, 0, 200}, {1, 0, 120}}, 3, 2, 200},
    {"one round: equal amounts go to the later bid", kOneRound, 100,
     {{0, 0, 150}, {3, 0, 150}, {2, 1, 0}, {1, 1, 0}}, 3, 3, 150},
    {"one round: all passes give the default bid", kOneRound, 250,
     {{0, 1, 0}, {3, 1, 500}, {2, 1, 0}, {1, 1, 0}}, 3, 1, 100},
    {"one round: amounts under the standing bid take nothing", kOneRound, 100,
     {{0, 0, 50}, {3, 1, 0}, {2, 1, 0}, {1, 1, 0}}, 3, 1, 100},
    {"one round: the highest bid still wins at once", kOneRound, 100, {{0, 0, 150}, {3, 0, 400}}, 1, 3, 400},
    {"descending: the lowest bid wins at once", kDesc, 100, {{0, 0, 120}, {3, 0, 0}}, 1, 3, 0},
    {"descending: below the lowest too", kDesc, 100, {{0, 0, -5}}, 0, 0, -5},
    {"descending: a pass never wins", kDesc, 100, {{0, 1, 0}, {3, 0, 50}}, -1, 1, 100},
    {"descending one round: the lowest amount takes it", kDesc | kOneRound, 100,
     {{0, 0, 80}, {3, 0, 60}, {2, 0, 90}, {1, 1, 0}}, 3, 3, 60},
    {"descending one round: equal amounts go to the later bid", kDesc | kOneRound, 100,
     {{0, 0, 70}, {3, 0, 70}, {2, 1, 0}, {1, 1, 0}}, 3, 3, 70},
    {"descending one round: amounts over the standing bid take nothing", kDesc | kOneRound, 100,
     {{0, 0, 150}, {3, 1, 0}, {2, 1, 0}, {1, 1, 0}}, 3, 1, 100},
};

class Bidding : public DealTest, public ::testing::WithParamInterface<BidCase> {};

TEST_P(Bidding, JudgesTheBids)
{
    const BidCase& c = GetParam();
    r.m_ruleFlags = RuleFlags::kGame | c.flags;
    // Set before the bids so that a bidding nobody wins can be recognised by an unchanged banker.
    r.m_banker = 1;
    r.m_currentBid = c.startBid;
    r.m_currentChair = 0;
    for (size_t i = 0; i < c.bids.size(); ++i) {
        SCOPED_TRACE(i);
        BidRecord bid;
        bid.chair = c.bids[i].chair;
        bid.pass = c.bids[i].pass;
        bid.amount = c.bids[i].amount;
        // The function writes 0 or 1, so -7 would reveal an output that was never set.
        int done = -7;
        // Taken before the call, because an accepted bid that leaves the bidding open moves the
        // current chair.
        int before = r.m_currentChair;
        // The return value says that the bid was accepted; whether it ended the bidding is
        // reported separately through done.
        ASSERT_EQ(r.BidForBanker(&bid, &done), 1);
        EXPECT_EQ(done, static_cast<int>(i) == c.doneAt ? 1 : 0);
        EXPECT_EQ(r.m_bidCount, static_cast<int>(i) + 1);
        EXPECT_EQ(r.m_bids[i].chair, bid.chair);
        EXPECT_EQ(r.m_bids[i].pass, bid.pass);
        EXPECT_EQ(r.m_bids[i].amount, bid.amount);
        // Open bidding passes the turn on; an ended one leaves it.
        EXPECT_EQ(r.m_currentChair, done ? before : NextInTurn(bid.chair));
        if (done) break;
    }
    EXPECT_EQ(r.m_banker, c.banker);
    EXPECT_EQ(r.m_currentBid, c.currentBid);
}

// GoogleTest allows only letters, digits and underscores in these names and needs them unique.
// Other characters are dropped and the next letter is raised, so "one round: all passes" would
// become OneRoundAllPasses.
std::string CaseName(const ::testing::TestParamInfo<BidCase>& info)
{
    std::string name;
    bool upper = true;
    for (const char* p = info.param.what; *p; ++p) {
        // The cast matters because isalnum and toupper are undefined for negative char values.
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Bidding, ::testing::ValuesIn(kBidCases), CaseName);

TEST_F(DealTest, BidsFromNoChairAreRefused)
{
    for (int chair : {-1, 4, 8, 1000}) {
        BidRecord bid;
        bid.chair = chair;
        bid.amount = 400;
        int done = -7;
        EXPECT_EQ(r.BidForBanker(&bid, &done), 0) << chair;
        // A refused bid still writes done, as 0, so the caller does not read a stale value.
        EXPECT_EQ(done, 0);
    }
    // With no bid given the call is refused, and the missing done pointer is not written.
    EXPECT_EQ(r.BidForBanker(nullptr, nullptr), 0);
    EXPECT_EQ(r.m_bidCount, 0);
    EXPECT_EQ(r.m_banker, 0);
}

TEST_F(DealTest, TheBidListHoldsThirtyTwoBids)
{
    BidRecord bid;
    bid.amount = 150;
    for (int i = 0; i < 32; ++i) {
        bid.chair = NextInTurn(i % 4);
        // The done pointer may be null for accepted bids too. An amount of 150 stays below the
        // highest bid, so no bid here wins at once.
        ASSERT_EQ(r.BidForBanker(&bid, nullptr), 1) << i;
    }
    // The 33rd bid is refused and the count stays at 32, so nothing is stored beyond the list.
    EXPECT_EQ(r.BidForBanker(&bid, nullptr), 0);
    EXPECT_EQ(r.m_bidCount, 32);
}

TEST_F(DealTest, EndBiddingLeavesTheBankerAloneAndCurrent)
{
    r.m_status = TableStatus::kGameRunning | TableStatus::kBidding;
    r.m_banker = 2;
    ASSERT_EQ(r.EndBidding(), 1);
    // Only the bidding bit is cleared; the running game's bit stays.
    EXPECT_EQ(r.m_status, TableStatus::kGameRunning);
    EXPECT_EQ(r.m_currentChair, 2);
    // The banker in chair 2 is alone in team 0 and the other three chairs form team 1.
    const int teams[4] = {1, 1, 0, 1};
    for (int chair = 0; chair < 4; ++chair) EXPECT_EQ(r.m_team[chair], teams[chair]) << chair;
}

}  // namespace
}  // namespace dealtest
