#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/CardLists.h"
#include "rules/GameRequests.h"
#include "tests/types/TypesTestSupport.h"

namespace followtest {

using namespace typestest;

// The rules object with the trick's helpers open as well.
class FollowProbe : public rulestest::ProbeRules {
public:
    using rulestest::ProbeRules::ProbeRules;

    using CTableLogic::m_statusTime;
    using CTableLogic::m_currentChairSetTime;
    using CTableLogic::SetClockSource;
};

// A clock that moves only when the test moves it.
class ManualClock : public CTableLogic::ClockSource {
public:
    uint32_t Now() override { return now; }
    void Advance(uint32_t ms) { now += ms; }
    uint32_t now = 5'000'000;
};

// A card list of n places (-1 filled) with the cards of the tokens.
inline std::vector<int> List(const std::string& cards, int n = kPlayListSize)
{
    std::vector<int> list = Codes(cards);
    EXPECT_LE(static_cast<int>(list.size()), n);
    list.resize(n, -1);
    return list;
}

// The tokens of the cards of a list, in index order.
inline std::string ListTokens(const int* list, int n)
{
    int counts[kCountArraySize] = {};
    for (int i = 0; i < n; ++i) {
        int code = list[i];
        if (code < 0 || code >= kCardCodeCount) continue;
        int index = code >= 104 ? (code % 2 == 0 ? SJ : BJ) : (code / 26) * 14 + code % 13 + 1;
        ++counts[index];
    }
    return Tokens(counts);
}

inline std::string ListTokens(const std::vector<int>& list)
{
    return ListTokens(list.data(), static_cast<int>(list.size()));
}

// The token of a card code ("?" for a code that is no card).
inline std::string TokenOf(int code)
{
    if (code < 0 || code >= kCardCodeCount) return "?";
    if (code >= 104) return code % 2 == 0 ? "LJ" : "BJ";
    const std::string faces = "23456789TJQKA";
    const std::string suits = "DCHS";
    return std::string(1, suits[static_cast<size_t>(code / 26)]) + faces[static_cast<size_t>(code % 13)];
}

// The tokens of a list's cards in list order, fillers left out.
inline std::string OrderTokens(const int* list, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (list[i] == -1) continue;
        if (!text.empty()) text += ' ';
        text += TokenOf(list[i]);
    }
    return text;
}

// The tokens of each chair's hand as codes, the second copy of a card going
// to whichever chair names it second.
inline std::vector<std::vector<int>> HandCodes(const std::vector<std::string>& hands)
{
    std::string all;
    for (const std::string& hand : hands) all += hand + " ";
    std::vector<int> codes = Codes(all);
    std::vector<std::vector<int>> result;
    size_t at = 0;
    for (const std::string& hand : hands) {
        size_t n = Codes(hand).size();
        result.emplace_back(codes.begin() + static_cast<long>(at), codes.begin() + static_cast<long>(at + n));
        at += n;
    }
    return result;
}

// The whole deck in the records, the hands' cards held by their chairs.
inline void SetHands(FollowProbe& r, const std::vector<std::string>& hands)
{
    r.m_records.RemoveAll();
    std::memset(r.m_handCounts, 0, sizeof r.m_handCounts);
    std::vector<int> deck(kCardCodeCount);
    for (int i = 0; i < kCardCodeCount; ++i) deck[static_cast<size_t>(i)] = i;
    ASSERT_EQ(r.BuildCardRecords(deck.data(), kCardCodeCount), kCardCodeCount);
    std::vector<std::vector<int>> codes = HandCodes(hands);
    for (int chair = 0; chair < static_cast<int>(codes.size()); ++chair)
        for (int code : codes[static_cast<size_t>(chair)]) {
            CardOwnerEntry* record = r.m_records.GetAt(r.RecordIndexOf(code));
            ASSERT_NE(record, nullptr);
            record->state = kCardInHand;
            record->owner = chair;
            ASSERT_EQ(r.IncrementCard(chair, code), 1);
        }
}

// The count arrays of four chairs' hands.
struct AllCounts {
    int counts[CTableLogic::kMaxChairs][kCountArraySize] = {};
};

inline AllCounts CountsOfHands(const std::vector<std::string>& hands)
{
    AllCounts all;
    for (size_t chair = 0; chair < hands.size(); ++chair) {
        auto counts = Counts(hands[chair]);
        std::copy(counts.begin(), counts.end(), all.counts[chair]);
    }
    return all;
}

class FollowTest : public rulestest::RulesTest {
protected:
    FollowProbe rules;

    void SetFlags(int set, int clear) { rules.m_ruleFlags = (RuleFlags::kGame | set) & ~clear; }

    // Plays a whole trick or its first plays from the leader on, in turn
    // order, through the server's recording; returns the chairs in play order.
    std::vector<int> PlayTrick(int leader, const std::vector<std::string>& plays, int trumpSuit, int level)
    {
        rules.m_trumpSuit = trumpSuit;
        rules.m_level = level;
        rules.m_playsInTrick = 0;
        rules.SetCurrentChair(leader);
        std::vector<int> chairs;
        for (const std::string& play : plays) {
            std::vector<int> list = List(play);
            int chair = rules.GetCurrentChair();
            chairs.push_back(chair);
            EXPECT_EQ(rules.RecordPlay(chair, list.data(), rules.ClassifyCards(list.data(), kPlayListSize,
                                                                                trumpSuit, level)),
                      1);
            if (static_cast<int>(chairs.size()) < 4) rules.AdvanceTurn();
        }
        return chairs;
    }
};

}  // namespace followtest
