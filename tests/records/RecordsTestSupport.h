#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "rules/HandRecords.h"
#include "rules/TableRecords.h"
#include "tests/rules/RulesTestSupport.h"
#include "tests/table/TableTestSupport.h"

namespace recordstest {

// The rules object with the table's remaining state open as well.
class RecordsProbe : public rulestest::ProbeRules {
public:
    using rulestest::ProbeRules::ProbeRules;

    using CTableLogic::m_chairFlags;
    using CTableLogic::m_chairFlags2;
    using CTableLogic::m_chairCounterA;
    using CTableLogic::m_chairCounterB;
    using CTableLogic::m_outcomeUnit;
    using CTableLogic::m_matchCounter;
    using CTableLogic::m_allHaveFlag2;
    using CTableLogic::m_silverMode;
    using CTableLogic::m_allHaveFlag4000;
    using CCardGameLogic::m_bids;
};

// A deal of the test's own: chair k holds k, k + 4, ... k + 96 in that
// order, the bottom is 100..107 (a jack to an ace of spades, then the four jokers).
struct FixedDeal {
    int hands[4][39];
    int bottom[8];

    FixedDeal()
    {
        for (auto& hand : hands)
            for (int& code : hand) code = -1;
        for (int k = 0; k < 4; ++k)
            for (int d = 0; d < 25; ++d) hands[k][d] = 4 * d + k;
        for (int i = 0; i < 8; ++i) bottom[i] = 100 + i;
    }
    int Card(int chair, int place) const { return hands[chair][place]; }
};

// The word at a byte offset of a record, as a client reads it.
inline int32_t WordAt(const void* record, size_t offset)
{
    int32_t value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

// A record's bytes as its filler left them; filled with a marker first, so
// that what the filler does not clear shows.
class RecordBytes {
public:
    explicit RecordBytes(size_t size, unsigned char marker = 0xA5) : m_bytes(size, marker) {}
    void* Data() { return m_bytes.data(); }
    const void* Data() const { return m_bytes.data(); }
    int Size() const { return static_cast<int>(m_bytes.size()); }
    int32_t Word(size_t offset) const { return WordAt(m_bytes.data(), offset); }
    // n words from offset on.
    std::vector<int32_t> Words(size_t offset, int n) const
    {
        std::vector<int32_t> out(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = Word(offset + 4 * static_cast<size_t>(i));
        return out;
    }
    bool AllZero(size_t from, size_t to) const
    {
        for (size_t i = from; i < to; ++i)
            if (m_bytes[i] != 0) return false;
        return true;
    }

private:
    std::vector<unsigned char> m_bytes;
};

// n entries: the given codes, then -1.
inline std::vector<int32_t> ListOf(std::vector<int32_t> codes, int n)
{
    codes.resize(static_cast<size_t>(n), -1);
    return codes;
}

// The cards chair k was dealt, in deal order.
inline std::vector<int32_t> DealtHand(const FixedDeal& deal, int chair)
{
    return std::vector<int32_t>(deal.hands[chair], deal.hands[chair] + 25);
}

// A table of this game with the fixed deal dealt, on a clock that moves only
// when the test moves it. Settings reads go to a file of the test's own.
template <class Probe = RecordsProbe>
class RecordsTestOf : public rulestest::RulesTest {
protected:
    RecordsTestOf()
    {
        r.SetClockSource(&clock);
        EXPECT_EQ(r.BuildCardOwnerList(deal.hands, deal.bottom), 1);
    }
    ~RecordsTestOf() override { r.SetClockSource(nullptr); }

    RecordBytes StartInfo(int chair, int omitHand = 0)
    {
        RecordBytes bytes(240);
        EXPECT_EQ(r.FillStartInfo(bytes.Data(), bytes.Size(), chair, omitHand), 1);
        return bytes;
    }
    RecordBytes TableInfo(int chair, int omitHand = 0)
    {
        RecordBytes bytes(2764);
        EXPECT_EQ(r.FillTableInfo(bytes.Data(), bytes.Size(), chair, omitHand), 1);
        return bytes;
    }
    // The result record's buffer is its caller's to clear.
    RecordBytes Result(int word1 = 0, int word2 = 0)
    {
        RecordBytes bytes(1416, 0);
        EXPECT_EQ(r.FillResultRecord(static_cast<RoundResultRecord*>(bytes.Data()), word1, word2), 1);
        return bytes;
    }

    tabletest::ManualClock clock;
    FixedDeal deal;
    Probe r;
};

using RecordsTest = RecordsTestOf<>;

}  // namespace recordstest
