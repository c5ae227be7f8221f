/*
 * Follows users through a table: taking a seat, watching, leaving, having a chair cleared and
 * having the match cleared. Each step is checked by its return value and by the probe's state,
 * since the user map, the looker lists and the chair pointers have to agree. Entries built with a
 * counter show when they are really deleted and when they merely lose their place. The final test
 * is independent of the table and checks that a guard lowers a shared counter when its scope ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/table/TableTestSupport.h"
#include "transport/HzqCountGuard.h"

using tabletest::MakeUser;
using tabletest::TableProbe;

TEST(TableUsers, SeatingTakesTheEntryOverAndChecksTheChair)
{
    TableProbe t;
    EXPECT_EQ(t.SeatPlayer(MakeUser(11), 0), 1);
    EXPECT_EQ(t.m_joinTime[0], t.clock.now);
    EXPECT_EQ(t.SeatPlayer(MakeUser(12), 0), 0);    // taken
    EXPECT_EQ(t.SeatPlayer(MakeUser(11), 1), 0);    // known id
    EXPECT_EQ(t.SeatPlayer(MakeUser(13), 4), 0);    // no such chair
    EXPECT_EQ(t.SeatPlayer(MakeUser(13), -1), 0);
    EXPECT_EQ(t.SeatPlayer(nullptr, 1), 0);
    // All five refused calls left the map alone; it holds just the entry of 11.
    EXPECT_EQ(t.m_users.size(), 1u);

    EXPECT_EQ(t.IsPlayer(11), 1);
    EXPECT_EQ(t.IsLooker(11), 0);
    EXPECT_EQ(t.IsUserAtChair(11, 0), 1);
    EXPECT_EQ(t.IsUserAtChair(11, 1), 0);
    // A chair number beyond the table has to give a plain 0, just like a chair where someone else
    // sits.
    EXPECT_EQ(t.IsUserAtChair(11, 9), 0);
    ASSERT_NE(t.FindPlayer(11), nullptr);
    EXPECT_EQ(t.FindPlayer(11)->userId, 11);
    EXPECT_EQ(t.FindPlayer(12), nullptr);
    EXPECT_EQ(t.HasUsers(), 1);
}

TEST(TableUsers, ValidChairsFollowTheChairCount)
{
    struct Case {
        int chairs;
        int chair;
        int valid;
    };
    // The pairs sit on both sides of each limit: with 2 chairs, 1 is valid and 2 is not.
    const Case cases[] = {{4, 0, 1}, {4, 3, 1}, {4, 4, 0}, {4, -1, 0}, {2, 1, 1}, {2, 2, 0}, {8, 7, 1}, {8, 8, 0}};
    for (const Case& c : cases) {
        TableProbe t(c.chairs);
        EXPECT_EQ(t.IsValidChair(c.chair), c.valid) << c.chairs << " chairs, chair " << c.chair;
    }
}

TEST(TableUsers, LookersJoinAndLeave)
{
    // Declared before the probe and so destroyed after it; entries the probe still holds at the
    // end can count here.
    int deleted = 0;
    TableProbe t;
    ASSERT_EQ(t.SeatPlayer(MakeUser(11), 1), 1);
    EXPECT_EQ(t.AddLooker(MakeUser(21, 0, 0, 0, &deleted), 1), 1);
    EXPECT_EQ(t.AddLooker(MakeUser(22, 0, 0, 0, &deleted), 1), 1);
    EXPECT_EQ(t.AddLooker(MakeUser(23, 0, 0, 0, &deleted), 3), 1);
    EXPECT_EQ(t.AddLooker(MakeUser(24), 4), 0);     // no such chair
    EXPECT_EQ(t.AddLooker(MakeUser(21), 2), 0);     // already watching
    EXPECT_EQ(t.AddLooker(MakeUser(11), 2), 0);     // the player himself
    EXPECT_EQ(t.m_lookers[1].size(), 2u);
    // Player 11 and lookers 21, 22 and 23. The three refused lookers left nothing behind.
    EXPECT_EQ(t.m_users.size(), 4u);
    EXPECT_EQ(t.IsLooker(21), 1);
    EXPECT_EQ(t.IsPlayer(21), 0);
    ASSERT_NE(t.FindLooker(23), nullptr);
    EXPECT_EQ(t.FindLooker(23)->userId, 23);

    // Leaving through the chair he watches deletes the entry.
    EXPECT_EQ(t.RemoveUser(21, 1), 1);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(t.IsLooker(21), 0);
    // The entry is already gone, so a second removal reports 0 and must not delete again.
    EXPECT_EQ(t.RemoveUser(21, 1), 0);

    // Named with the wrong chair he still leaves, and nothing keeps pointing at him.
    EXPECT_EQ(t.RemoveUser(22, 3), 1);
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(t.m_lookers[1].empty());

    // Stops watching but stays known to the table, then goes.
    EXPECT_EQ(t.RemoveLookerEverywhere(23, 0), 1);
    EXPECT_EQ(t.IsLooker(23), 0);
    EXPECT_EQ(t.m_users.count(23), 1u);
    EXPECT_EQ(deleted, 2);
    // With 1 as the second argument the entry is deleted even though 23 is no longer on a looker
    // list.
    EXPECT_EQ(t.RemoveLookerEverywhere(23, 1), 1);
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(t.m_users.size(), 1u);
    EXPECT_EQ(t.RemoveLookerEverywhere(99, 1), 0);
}

TEST(TableUsers, ClearingAChairSendsItsLookersAway)
{
    int deleted = 0;
    TableProbe t;
    ASSERT_EQ(t.SeatPlayer(MakeUser(11, 0, 0, 0, &deleted), 1), 1);
    ASSERT_EQ(t.AddLooker(MakeUser(21, 0, 0, 0, &deleted), 1), 1);
    ASSERT_EQ(t.AddLooker(MakeUser(22, 0, 0, 0, &deleted), 2), 1);
    // Each word gets a value other than its cleared one, which is -1 for the team and 0 for the
    // others, so a word that ClearChair skipped would fail below.
    t.m_team[1] = 0;
    t.m_chairState[1] = 0x3;
    t.m_eventCounter[1] = 2;
    t.m_thinkTimeTotal[1] = 900;

    EXPECT_EQ(t.ClearChair(1), 1);
    EXPECT_EQ(t.m_chairPlayer[1], nullptr);
    EXPECT_EQ(t.IsLooker(21), 0);
    // He watches chair 2, which shows that only the lookers of the cleared chair are sent away.
    EXPECT_EQ(t.IsLooker(22), 1);
    EXPECT_EQ(deleted, 1);                  // the looker; the player's entry stays in the user map
    EXPECT_EQ(t.m_users.count(11), 1u);
    EXPECT_EQ(t.m_team[1], -1);
    EXPECT_EQ(t.m_chairState[1], 0);
    EXPECT_EQ(t.m_eventCounter[1], 0);
    EXPECT_EQ(t.m_thinkTimeTotal[1], 0);
    EXPECT_EQ(t.ClearChair(4), 0);
}

TEST(TableUsers, APlayerLeavingHandsOnTheOwnerAndHisFollowers)
{
    int deleted = 0;
    TableProbe t;
    ASSERT_EQ(t.SeatPlayer(MakeUser(11, 0, 0, 0, &deleted), 2), 1);
    ASSERT_EQ(t.SeatPlayer(MakeUser(12, 0, 0, 0, &deleted), 0), 1);
    ASSERT_EQ(t.AddLooker(MakeUser(31, 0, 0, 0, &deleted), 0), 1);
    ASSERT_EQ(t.AddLooker(MakeUser(32, 0, 0, 0, &deleted), 0), 1);
    t.m_ownerUserId = 11;
    // The owner is held by the table and also in each user's entry, so a handover has to update
    // both places.
    for (int id : {12, 31, 32}) t.m_users[id]->ownerUserId = 11;
    t.m_users[31]->followedUserId = 11;
    t.m_users[32]->followedUserId = 11;

    // The result is the chair that was given up. Chair 0 is therefore a success, and an unknown id
    // needs -1.
    EXPECT_EQ(t.RemovePlayer(99, 1), -1);
    EXPECT_EQ(t.RemovePlayer(11, 1), 2);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(t.m_chairPlayer[2], nullptr);
    EXPECT_EQ(t.m_ownerUserId, 12);         // first remaining user in the map
    EXPECT_EQ(t.m_ownerChanged, 1);
    EXPECT_EQ(t.m_users[31]->ownerUserId, 12);
    // Both followed 11. Each is pointed at the other, so neither is left following the departed
    // player or himself.
    EXPECT_EQ(t.m_users[31]->followedUserId, 32);
    EXPECT_EQ(t.m_users[32]->followedUserId, 31);

    // Standing up without being deleted: his entry stays, his chair's lookers go,
    // and with nobody else left the owner is cleared.
    EXPECT_EQ(t.RemovePlayer(12, 0), 0);
    EXPECT_EQ(t.m_users.count(12), 1u);
    // Player 11 from before, plus lookers 31 and 32 of chair 0. The entry of 12 is kept and not
    // counted.
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(t.m_ownerUserId, 0);
}

TEST(TableUsers, TheLastUserLeavingClearsTheOwner)
{
    TableProbe t;
    ASSERT_EQ(t.SeatPlayer(MakeUser(11), 0), 1);
    t.m_ownerUserId = 11;
    EXPECT_EQ(t.RemovePlayer(11, 1), 0);
    EXPECT_EQ(t.m_ownerUserId, 0);
    EXPECT_EQ(t.HasUsers(), 0);
}

TEST(TableUsers, CountsOfPlayers)
{
    TableProbe t;
    ASSERT_EQ(t.SeatPlayer(MakeUser(11), 0), 1);
    ASSERT_EQ(t.SeatPlayer(MakeUser(0), 1), 1);     // a seat held without a user id
    ASSERT_EQ(t.SeatPlayer(MakeUser(13), 3), 1);
    t.m_chairPlayer[3]->active = 0;
    // With 11 counted, dropping both the seat without an id and the inactive seat would give 1,
    // and dropping neither would give 3. Each count therefore leaves out exactly one of the two.
    EXPECT_EQ(t.ActivePlayerCount(), 2);
    EXPECT_EQ(t.ActiveCount(), 2);
    t.m_users[11]->value = 77;
    EXPECT_EQ(t.UserValue(11), 77);
    // An unknown id gives 0, which a caller can't tell from a stored value of 0.
    EXPECT_EQ(t.UserValue(99), 0);
}

TEST(TableUsers, ClearingTheMatchKeepsThePlayers)
{
    TableProbe t;
    t.SeatAll();
    t.m_roundNumber = 4;
    t.m_banker = 2;
    t.m_status = 0x101;
    t.m_currentChair = 2;
    t.m_scoreBase = 5;
    t.m_startParams.feeMode = 6;
    t.m_savedResult = std::make_unique<unsigned char[]>(560);
    t.m_savedResultSize = 560;
    // Moves time away from the start, so that the reset time checked below must come from
    // ClearMatch itself.
    t.clock.Advance(5000);
    EXPECT_EQ(t.ClearMatch(), 1);
    EXPECT_EQ(t.m_roundNumber, 0);
    EXPECT_EQ(t.m_banker, 0);
    EXPECT_EQ(t.m_status, 0);
    // Cleared to -1 and not 0, because 0 is a real chair.
    EXPECT_EQ(t.m_currentChair, -1);
    EXPECT_EQ(t.m_scoreBase, 0);
    EXPECT_EQ(t.m_startParams.feeMode, 0);
    EXPECT_EQ(t.m_savedResult, nullptr);
    EXPECT_EQ(t.m_resetTime, t.clock.now);
    EXPECT_EQ(t.ActivePlayerCount(), 4);
}

TEST(CountGuard, GivesTheCountBackOnEveryWayOut)
{
    std::atomic<int32_t> inFlight{0};
    auto work = [&](bool early) {
        // The guard only gives back, so the count has to be raised by hand before the guard is
        // built. Without this line the total would end at -1 for each call.
        ++inFlight;
        CHzqCountGuard guard(inFlight);
        if (early) return 1;
        return 2;
    };
    EXPECT_EQ(work(true), 1);
    EXPECT_EQ(work(false), 2);
    EXPECT_EQ(inFlight.load(), 0);

    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            // Each pass ends the guard's scope, so 8 threads make 8000 raises and 8000 matching
            // decreases on the same counter.
            for (int k = 0; k < 1000; ++k) {
                ++inFlight;
                CHzqCountGuard guard(inFlight);
            }
        });
    // All threads must be finished before the count is read, or a guard still alive would show up
    // in it.
    for (auto& th : threads) th.join();
    EXPECT_EQ(inFlight.load(), 0);
}
