#include <vector>

#include <gtest/gtest.h>

#include "tests/hand/HandPlans.h"

namespace handtest {
namespace {

// A hand's start leaves nothing of the hand before it standing in the status
// word but the server's own flag.
TEST_F(HandTest, AHandBeginsWithCallingWhateverTheLastHandLeft)
{
    const int leftOvers[] = {0,
                             kPlaying,
                             kTrickOpen,
                             kExchanging,
                             kBurying,
                             kRunning | TableStatus::kBidding,
                             kPlaying | TableStatus::kServerFlag};
    for (int status : leftOvers) {
        r.SetStatus(status);
        r.clock.Advance(100);
        EXPECT_EQ(r.BeginPlay(), kCalling | (status & TableStatus::kServerFlag)) << status;
        EXPECT_EQ(r.m_statusTime, r.clock.now) << status;
    }
}

// The server judges a play only from the chair whose turn it is, and only
// while tricks are played.
TEST_F(HandTest, PlaysAreTakenOnlyFromTheCurrentChairWhileTricksArePlayed)
{
    ASSERT_NO_FATAL_FAILURE(SeatAll());
    ASSERT_NO_FATAL_FAILURE(StartHand(FirstHandPlan()));
    struct Case {
        const char* what;
        int status;
        int current;
        int chair;
        int expected;
    };
    const Case cases[] = {
        {"calling", kCalling, 0, 0, 0},
        {"burying", kBurying, 0, 0, 0},
        {"the exchange round", kExchanging, 0, 0, 0},
        {"no game", 0, 0, 0, 0},
        {"another chair's turn", kPlaying, 1, 0, 0},
        {"no chair's turn", kPlaying, -1, 0, 0},
        {"no such chair", kPlaying, 0, 4, 0},
        {"its turn", kPlaying, 0, 0, 1},
        {"its turn, a trick open", kTrickOpen, 0, 0, 1},
    };
    const std::vector<int> play = ListOf("CA");   // chair 0's
    for (const Case& c : cases) {
        r.m_status = c.status;
        r.m_currentChair = c.current;
        std::vector<int> out(kPlayListSize, 77);
        EXPECT_EQ(r.ValidatePlay(c.chair, play.data(), kPlayListSize, out.data()), c.expected) << c.what;
        EXPECT_EQ(out, c.expected ? play : ListOf("")) << c.what;
    }
}

}  // namespace
}  // namespace handtest
