#pragma once
#include <cstdint>
#include <vector>

// States of a physical card.
constexpr int kCardInDeck = 0;
constexpr int kCardInHand = 1;
constexpr int kCardInBottom = 2;
constexpr int kCardPlayed = -1;
constexpr int kCardPicked = -2;   // only in scratch copies while cards are chosen by counts
// The state reported for a code that no record holds.
constexpr int kNoCardState = -999999;

// One physical card: who holds it and where it is (7 words).
struct CardOwnerEntry {
    int32_t code = -1;
    int32_t suit = -1;
    int32_t rank = 0;
    int32_t state = kCardInDeck;
    int32_t owner = -1;
    int32_t word1 = -1;   // -1 or 0 when built
    int32_t word2 = 0;
};
static_assert(sizeof(CardOwnerEntry) == 28, "a card record is 7 words");

// Growable array of card records in shuffled order. It grows by the grow-by
// value when one is set, else by an eighth of its size, 4 to 1024 records at a time.
class CardRecordArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void SetGrowBy(int growBy) { m_growBy = growBy > 0 ? growBy : 0; }

    // Appends a copy; returns its index.
    int Add(const CardOwnerEntry& entry);
    void RemoveAll() { m_items.clear(); m_items.shrink_to_fit(); }

    // nullptr outside 0..size-1.
    CardOwnerEntry* GetAt(int index);
    const CardOwnerEntry* GetAt(int index) const;

    std::vector<CardOwnerEntry>::iterator begin() { return m_items.begin(); }
    std::vector<CardOwnerEntry>::iterator end() { return m_items.end(); }
    std::vector<CardOwnerEntry>::const_iterator begin() const { return m_items.begin(); }
    std::vector<CardOwnerEntry>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<CardOwnerEntry> m_items;
    int m_growBy = 0;
};
