#pragma once
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/CardGroupList.h"
#include "tests/rules/RulesTestSupport.h"

namespace typestest {

constexpr int D = 0, C = 1, H = 2, S = 3, NT = 4;   // NT: no trump suit
constexpr int SJ = 57, BJ = 58;                     // joker indexes

// Ranks by their face: '2'..'9', 'T', 'J', 'Q', 'K', 'A' -> 1..13; 0 otherwise.
inline int RankOfFace(char face)
{
    const std::string faces = "23456789TJQKA";
    auto at = faces.find(face);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

inline int SuitOfLetter(char letter)
{
    switch (letter) {
    case 'D': return D;
    case 'C': return C;
    case 'H': return H;
    case 'S': return S;
    default: return -1;
    }
}

// Card index of a token: "H7" (suit letter, face), "LJ" (the small joker) or "BJ".
inline int IndexOf(const std::string& token)
{
    if (token == "LJ") return SJ;
    if (token == "BJ") return BJ;
    if (token.size() != 2) return -1;
    int suit = SuitOfLetter(token[0]);
    int rank = RankOfFace(token[1]);
    return suit < 0 || rank == 0 ? -1 : rulestest::Idx(suit, rank);
}

// Card codes of a hand written as tokens: "H7 H7 LJ" gives both copies of the
// seven of hearts (the second copy 13 higher) and a small joker; "SJ" is the
// jack of spades.
inline std::vector<int> Codes(const std::string& cards)
{
    std::vector<int> codes;
    int seen[64] = {};
    std::istringstream in(cards);
    std::string token;
    while (in >> token) {
        int index = IndexOf(token);
        EXPECT_GE(index, 0) << "bad token " << token;
        if (index < 0) continue;
        int copy = seen[index]++;
        EXPECT_LT(copy, 2) << "a third copy of " << token;
        int code;
        if (index == SJ) code = 104 + 2 * copy;
        else if (index == BJ) code = 105 + 2 * copy;
        else code = (index / 14) * 26 + (index % 14) - 1 + 13 * copy;
        codes.push_back(code);
    }
    return codes;
}

// A 64-entry play list, -1 filled.
inline std::vector<int> PlayList(const std::string& cards)
{
    std::vector<int> list = Codes(cards);
    list.resize(kPlayListSize, -1);
    return list;
}

// The count array of a hand.
inline std::array<int, kCountArraySize> Counts(const std::string& cards)
{
    std::array<int, kCountArraySize> counts{};
    for (int code : Codes(cards)) {
        int index = code >= 104 ? (code % 2 == 0 ? SJ : BJ) : (code / 26) * 14 + code % 13 + 1;
        ++counts[index];
    }
    return counts;
}

// A count array written back as tokens, in index order.
inline std::string Tokens(const int* counts)
{
    const std::string faces = "23456789TJQKA";
    const std::string suits = "DCHS";
    std::string text;
    for (int index = 1; index < kCountArraySize; ++index)
        for (int k = 0; k < counts[index]; ++k) {
            if (!text.empty()) text += ' ';
            if (index == SJ) text += "LJ";
            else if (index == BJ) text += "BJ";
            else if (index / 14 < 4 && index % 14 >= 1) text += std::string(1, suits[index / 14]) + faces[index % 14 - 1];
            else text += "?" + std::to_string(index);
        }
    return text;
}

inline std::string Tokens(const std::array<int, kCountArraySize>& counts)
{
    return Tokens(counts.data());
}

// The nodes of one group list, each as its tokens.
inline std::vector<std::string> ListTokens(const CardGroupLists& lists, int u)
{
    std::vector<std::string> nodes;
    for (const CardGroupNode& node : lists[u].nodes) nodes.push_back(Tokens(node.counts));
    return nodes;
}

// The rules object of every client check; flags can be changed per case.
class TypesTest : public rulestest::RulesTest {
protected:
    rulestest::ProbeRules rules;

    // The game's word with some bits set and others cleared.
    void SetFlags(int set, int clear) { rules.m_ruleFlags = (RuleFlags::kGame | set) & ~clear; }
};

}  // namespace typestest
