/*
 * Gives the table tests a rules object they can steer completely: random draws come from a list,
 * time stands still until a test moves it, and protected state of CTableLogic can be read and
 * written directly. TableProbe ties this together by owning the scripted random source and the
 * manual clock and installing both in the logic it derives from. MakeUser builds the entries that
 * tests hand to the probe. The result buffer and the word helpers copy raw bytes, so tests can
 * check fields by position.
 */
#pragma once
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "rules/RuleFlags.h"
#include "rules/TableLogic.h"

namespace tabletest {

// Random numbers in the order a test lists them; 0 once the list is used up.
class ScriptedRandom : public CTableLogic::RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> values) : values(values) {}

    void Seed(unsigned seed) override
    {
        ++seeds;
        lastSeed = seed;
    }
    int Next() override
    {
        // Counts calls, not values taken, so it keeps rising after the list has run out.
        ++draws;
        if (values.empty()) return 0;
        int v = values.front();
        values.pop_front();
        return v;
    }
    // Brings a non-negative draw into 0 to n - 1: a listed 7 with n = 4 gives 3. For n of zero or
    // less no value is drawn, so the list keeps its place for the next call.
    int Below(int n) override { return n > 0 ? Next() % n : 0; }
    // Uses two draws, the first die before the second. Listed values 5 and 6 come out as 6 and 1,
    // and an exhausted list gives 1 and 1. The salt is only recorded and does not change the
    // throw.
    int Dice(int* first, int* second, int salt) override
    {
        salts.push_back(salt);
        *first = Next() % 6 + 1;
        *second = Next() % 6 + 1;
        return 1;
    }

    std::deque<int> values;
    std::vector<int> salts;
    int seeds = 0;
    int draws = 0;
    unsigned lastSeed = 0;
};

// A clock that moves only when the test moves it.
class ManualClock : public CTableLogic::ClockSource {
public:
    uint32_t Now() override { return now; }
    void Advance(uint32_t ms) { now += ms; }
    uint32_t now = 1'000'000;
};

// A user entry that reports its deletion.
struct CountedUser : TableUserEntry {
    explicit CountedUser(int* deleted) : deleted(deleted) {}
    ~CountedUser() override
    {
        if (deleted) ++*deleted;
    }
    // Not owned and may be null. It has to outlive the entry, because the destructor writes
    // through it.
    int* deleted;
};

inline std::unique_ptr<TableUserEntry> MakeUser(int id, int score = 100, int silver = 10000, int flags = 0x6,
                                                int* deleted = nullptr)
{
    auto user = std::make_unique<CountedUser>(deleted);
    user->userId = id;
    user->score = score;
    user->silver = silver;
    user->flags = flags;
    return user;
}

// The table with its state open to the tests, on a scripted random source and a manual clock.
class TableProbe : public CTableLogic {
public:
    // The base is constructed before random and clock exist, so the two sources are installed in
    // the body, when both members are alive.
    explicit TableProbe(int chairs = 4, int ruleFlags = RuleFlags::kGame, int tableNumber = 3)
        : CTableLogic(7, tableNumber, 1, chairs, ruleFlags, 0, 3)
    {
        SetRandomSource(&random);
        SetClockSource(&clock);
    }
    // Members are destroyed before the base destructor runs, so the base must give up its pointers
    // to them here.
    ~TableProbe() override
    {
        SetRandomSource(nullptr);
        SetClockSource(nullptr);
    }

    // Seats players 1001, 1002, ... on every chair.
    void SeatAll(int score = 100, int silver = 10000, int flags = 0x6)
    {
        // A failed assertion leaves only this helper; the calling test goes on with the chairs
        // seated so far.
        for (int c = 0; c < m_chairCount; ++c) ASSERT_EQ(SeatPlayer(MakeUser(1001 + c, score, silver, flags), c), 1);
    }

    using CTableLogic::m_chairCount;
    using CTableLogic::m_ruleFlags;
    using CTableLogic::m_users;
    using CTableLogic::m_lookers;
    using CTableLogic::m_chairPlayer;
    using CTableLogic::m_startParams;
    using CTableLogic::m_silverMode;
    using CTableLogic::m_allHaveFlag2;
    using CTableLogic::m_scoreBase;
    using CTableLogic::m_silverBase;
    using CTableLogic::m_roundNumber;
    using CTableLogic::m_banker;
    using CTableLogic::m_matchCounter;
    using CTableLogic::m_handId;
    using CTableLogic::m_dice;
    using CTableLogic::m_status;
    using CTableLogic::m_statusTime;
    using CTableLogic::m_currentChair;
    using CTableLogic::m_currentChairClock;
    using CTableLogic::m_handStartTime;
    using CTableLogic::m_endFlags;
    using CTableLogic::m_savedResult;
    using CTableLogic::m_savedResultSize;
    using CTableLogic::m_ownerUserId;
    using CTableLogic::m_ownerChanged;
    using CTableLogic::m_joinWindowWord;
    using CTableLogic::m_resetTime;
    using CTableLogic::m_pairTable;
    using CTableLogic::m_chairFlags;
    using CTableLogic::m_chairFlags2;
    using CTableLogic::m_team;
    using CTableLogic::m_chairState;
    using CTableLogic::m_joinTime;
    using CTableLogic::m_thinkTimeTotal;
    using CTableLogic::m_outcomeUnit;
    using CTableLogic::m_eventCounter;
    using CTableLogic::m_rebateAmount;
    using CTableLogic::m_savedValues;

    ScriptedRandom random;
    ManualClock clock;
};

// Start parameters that admit any ordinary table.
inline TableStartParams OpenParams()
{
    TableStartParams p;
    p.silverBaseSeed = 1;
    p.leastDeposit = 100;
    p.leastScore = -100000;
    p.greatestScore = 100000;
    p.chairBoutLimit = 100;
    p.tableBoutLimit = 100;
    return p;
}

// A result record of the table's size, cleared as its callers clear it.
struct ResultBuffer {
    ResultBuffer() { std::memset(bytes, 0, sizeof bytes); }
    RoundResultRecord* Record() { return reinterpret_cast<RoundResultRecord*>(bytes); }
    // Returns a copy. A changed part reaches the buffer only through SetPart.
    ResultTablePart Part() const
    {
        ResultTablePart part;
        std::memcpy(&part, bytes, sizeof part);
        return part;
    }
    void SetPart(const ResultTablePart& part) { std::memcpy(bytes, &part, sizeof part); }
    alignas(8) unsigned char bytes[sizeof(ResultTablePart)];
};

// The offset is in bytes, and offset + 4 must stay within the buffer. Copying makes unaligned
// offsets possible.
inline int32_t WordAt(const void* bytes, size_t offset)
{
    int32_t v;
    std::memcpy(&v, static_cast<const unsigned char*>(bytes) + offset, sizeof v);
    return v;
}

inline void SetWordAt(void* bytes, size_t offset, int32_t v)
{
    std::memcpy(static_cast<unsigned char*>(bytes) + offset, &v, sizeof v);
}

}  // namespace tabletest
