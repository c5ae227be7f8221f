#pragma once
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/GameRequests.h"
#include "rules/TrumpGameLogic.h"
#include "tests/deal/DealTestSupport.h"
#include "transport/Log.h"
#include "transport/Platform.h"

namespace callstest {

// Code of the first copy of a suit card; the second copy is 13 above it.
constexpr int Code(int suit, int rank)
{
    return suit * 26 + rank - 1;
}
constexpr int Second(int code)
{
    return code + 13;
}
constexpr int kSmallJoker = 104;
constexpr int kBigJoker = 105;
constexpr int kSmallJoker2 = 106;
constexpr int kBigJoker2 = 107;

constexpr int D = kSuitDiamonds, C = kSuitClubs, H = kSuitHearts, S = kSuitSpades;
// Ranks by name: 1 is the two, 13 the ace.
constexpr int Two = 1, Three = 2, Four = 3, Six = 5, Seven = 6, Eight = 7, Nine = 8, Ten = 9, Jack = 10,
              Queen = 11, King = 12, Ace = 13;
constexpr int kFive = kRankFive;   // the level of most cases here

// The other copy of a card: suit cards differ by 13, jokers by 2.
constexpr int TwinOf(int code)
{
    if (code >= 104) return code < 106 ? code + 2 : code - 2;
    return code % 26 < 13 ? code + 13 : code - 13;
}

// A call as the client sends it: suit and rank of the card, the twin when two are shown.
inline CallTrumpRequest Call(int chair, int code, int count)
{
    CallTrumpRequest r{};
    r.header.chair = chair;
    r.code = code;
    r.suit = CardSuitOf(code);
    r.rank = CardRankOf(code);
    r.count = count;
    r.twin = count == 2 ? TwinOf(code) : -1;
    r.endMarker = 0;
    return r;
}

// A chair that is done calling without a call.
inline CallTrumpRequest Pass(int chair)
{
    CallTrumpRequest r{};
    r.header.chair = chair;
    r.code = 0;
    r.suit = 0;
    r.rank = 1;
    r.count = 0;
    r.twin = -1;
    return r;
}

// The request that ends the calling for every chair.
inline CallTrumpRequest EndOfCalling(int chair)
{
    CallTrumpRequest r = Pass(chair);
    r.twin = kAutoChoiceMarker;
    r.endMarker = kAutoChoiceMarker;
    return r;
}

// A bury as the client sends it: eight codes, zeros after them.
inline BuryRequest Bury(int chair, const std::vector<int>& codes)
{
    BuryRequest r{};
    r.header.chair = chair;
    for (size_t i = 0; i < codes.size() && i < 32; ++i) r.codes[i] = codes[i];
    return r;
}

inline BuryRequest BuryAuto(int chair)
{
    BuryRequest r{};
    r.header.chair = chair;
    for (int i = 0; i < 8; ++i) r.codes[i] = -1;
    r.marker = kAutoChoiceMarker;
    return r;
}

// A fixed deal: the given cards where they are asked for, the rest of the
// deck filled into the hands in code order; the bottom is given whole.
struct FixedDeal {
    std::vector<int> hands[4];
    std::vector<int> bottom;
};

inline bool BuildDeal(CLevelUpRules& r, FixedDeal deal)
{
    bool used[108] = {};
    auto place = [&used](int code) {
        if (code < 0 || code >= 108 || used[code]) return false;
        used[code] = true;
        return true;
    };
    for (auto& hand : deal.hands)
        for (int code : hand)
            if (!place(code)) return false;
    for (int code : deal.bottom)
        if (!place(code)) return false;
    int next = 0;
    for (int round = 0; round < 25; ++round) {
        for (auto& hand : deal.hands) {
            if (hand.size() >= 25) continue;
            while (next < 108 && used[next]) ++next;
            if (next == 108) return false;
            used[next] = true;
            hand.push_back(next);
        }
    }
    int hands[4][39];
    for (int k = 0; k < 4; ++k) {
        if (deal.hands[k].size() != 25) return false;
        for (int i = 0; i < 39; ++i) hands[k][i] = i < 25 ? deal.hands[k][i] : -1;
    }
    if (deal.bottom.size() != 8) return false;
    return r.BuildCardOwnerList(hands, deal.bottom.data()) == 1;
}

// The rules with every state the tests look at open.
class CallsProbe : public dealtest::DealProbe {
public:
    using dealtest::DealProbe::DealProbe;
    CallsProbe() = default;
    // Another rule word, the game's arguments otherwise.
    explicit CallsProbe(int ruleFlags)
        : dealtest::DealProbe(-1, -1, 1, 4, ruleFlags, 0, 3, 108, 2, 33, 8, 80, 59, 14, 17,
                              rulestest::kClientTractorMinLengths, 30, 4, 2, 400, 0, 100, 5, 50, 40, 1, 13)
    {
    }

    using CTableLogic::m_newHandMode;

    // A hand at the level, calling open, the banker current.
    void OpenCalling(int level, int banker, int round = 1)
    {
        m_level = level;
        m_banker = banker;
        m_roundNumber = round;
        m_trumpSuit = 3;
        m_status = TableStatus::kGameRunning | TableStatus::kCalling;
        SetCurrentChair(banker);
    }

    int Finished(int chair) const { return (m_chairState[chair] & ChairState::kCallingDone) ? 1 : 0; }

    // Every chair done and the calling closed.
    int CloseCalling()
    {
        CallTrumpRequest end = EndOfCalling(0);
        if (!CheckTrumpCall(&end)) return 0;
        return EndTrumpCalling();
    }

    std::vector<int> Hand(int chair)
    {
        int hand[33];
        int n = GetHandCards(chair, hand, 33);
        return std::vector<int>(hand, hand + n);
    }
    std::vector<int> Bottom() const { return std::vector<int>(m_bottom, m_bottom + 32); }
};

// The base of the chain, whose own call judging and bury the game replaces.
class TrumpProbe : public CTrumpGameLogic {
public:
    explicit TrumpProbe(int ruleFlags)
        : CTrumpGameLogic(-1, -1, 1, 4, ruleFlags, 0, 3, 108, 2, 33, 8, 59, 14, 17,
                          rulestest::kClientTractorMinLengths, 30, 4, 2, 400, 0, 100, 5, 50, 40, 1, 13)
    {
    }
    using CTableLogic::m_banker;
    using CTableLogic::m_currentChair;
    using CTableLogic::m_status;
    using CCardGameLogic::m_bottom;
    using CCardGameLogic::m_records;
    using CTrumpGameLogic::m_callingChair;
    using CTrumpGameLogic::m_calls;
    using CTrumpGameLogic::m_level;

    // The deck in code order; the given cards go to their chairs.
    void Give(std::initializer_list<std::pair<int, int>> chairAndCode)
    {
        if (m_records.IsEmpty()) {
            std::vector<int> deck = dealtest::OrderedDeck();
            BuildCardRecords(deck.data(), 108);
        }
        for (auto [chair, code] : chairAndCode) {
            CardOwnerEntry* e = m_records.GetAt(RecordIndexOf(code));
            e->state = kCardInHand;
            e->owner = chair;
            IncrementCard(chair, code);
        }
    }
    void OpenCalling(int level)
    {
        m_level = level;
        m_status = TableStatus::kGameRunning | TableStatus::kCalling;
    }
};

// The log lines written during a test, read from the log files of its own base name.
class LogCapture {
public:
    LogCapture()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_base = std::string("CallsTest_") + info->test_suite_name() + "_" + info->name();
        for (char& c : m_base)
            if (c == '/') c = '_';
        GetModuleDirectory(m_directory);
        GetLocalDateTime(m_start);
        std::remove(PathOf(m_start).c_str());
        LogInit(m_base.c_str(), 0);
    }
    ~LogCapture()
    {
        LogInit("HZQLog", 0);
        std::remove(PathOf(m_start).c_str());
        LocalDateTime now;
        if (GetLocalDateTime(now)) std::remove(PathOf(now).c_str());
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The texts of the lines, without their time stamps; a test running over
    // midnight finds its lines in two files.
    std::vector<std::string> Lines() const
    {
        std::string all = Read(PathOf(m_start));
        LocalDateTime now;
        if (GetLocalDateTime(now) && PathOf(now) != PathOf(m_start)) all += Read(PathOf(now));
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2) {
            std::string line = all.substr(start, end - start);
            // "YYYY/MM/DD  HH:MM:SS  " comes first.
            lines.push_back(line.size() >= 22 ? line.substr(22) : line);
        }
        return lines;
    }

private:
    std::string PathOf(const LocalDateTime& day) const
    {
        char date[16];
        std::snprintf(date, sizeof date, "%04d%02d%02d", day.year, day.month, day.day);
        return m_directory + m_base + date + ".log";
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string m_base;
    std::string m_directory;
    LocalDateTime m_start;
};

// The log texts of the call judging, with the chair filled in.
inline std::string CallFailed(int chair)
{
    return " 反叫或者补叫失败。 chair " + std::to_string(chair) + " call main failed.";
}
inline std::string NoLaterCall(int chair)
{
    return " 不允许补叫或反主，叫主失败。 chair " + std::to_string(chair) + " call main failed.";
}
inline std::string NoReinforce(int chair)
{
    return " 不允许补叫，补叫失败。 chair " + std::to_string(chair) + " call main failed.";
}
inline std::string NoOwnOverturn(int chair)
{
    return " 不允许反自己，反叫失败。 chair " + std::to_string(chair) + " call main failed.";
}

class CallsTest : public rulestest::RulesTest {
protected:
    CallsProbe r;
};

}  // namespace callstest
