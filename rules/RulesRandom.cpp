#include "rules/RulesRandom.h"

#include <ctime>
#include <random>

namespace {

// Per thread, so that tables driven on different threads do not share state.
std::mt19937& Generator()
{
    thread_local std::mt19937 generator(5489u);
    return generator;
}

unsigned TimeSeed(int salt)
{
    return static_cast<unsigned>(std::time(nullptr)) + 1000u * static_cast<unsigned>(salt);
}

// A permutation of more cards than any deck holds is a caller's mistake.
constexpr int kMaxPermutation = 1 << 16;

}  // namespace

void SeedRandom(unsigned seed)
{
    Generator().seed(seed);
}

int NextRandom()
{
    return static_cast<int>(Generator()() >> 1);
}

int RandomBelow(int n)
{
    SeedRandom(TimeSeed(0));
    if (n <= 0) return 0;
    return NextRandom() % n;
}

int RollDice(int* first, int* second, int salt)
{
    SeedRandom(TimeSeed(salt));
    int a = NextRandom() % 6 + 1;
    int b = NextRandom() % 6 + 1;
    if (first) *first = a;
    if (second) *second = b;
    return 1;
}

int RandomPermutation(std::vector<int>& out, int n, int salt)
{
    if (n < 0 || n > kMaxPermutation) return 0;
    SeedRandom(TimeSeed(salt));
    std::vector<bool> drawn(static_cast<size_t>(n), false);
    out.reserve(out.size() + static_cast<size_t>(n));
    for (int placed = 0; placed < n; ++placed) {
        int value;
        do {
            value = NextRandom() % n;
        } while (drawn[static_cast<size_t>(value)]);
        drawn[static_cast<size_t>(value)] = true;
        out.push_back(value);
    }
    return 1;
}
