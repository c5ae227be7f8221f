#pragma once
#include <vector>

// The rules' pseudo-random source: a per-thread generator that each draw
// operation seeds from the clock as it starts.
void SeedRandom(unsigned seed);
// Next number of the source, 0..2147483647.
int NextRandom();

// Seeds with the current time in seconds; returns the next number modulo n
// (0 for n <= 0).
int RandomBelow(int n);
// Seeds with time + 1000 x salt and writes two dice 1..6; returns 1.
int RollDice(int* first, int* second, int salt);
// Seeds with time + 1000 x salt and appends 0..n-1 in random order, drawing
// again until an unused value comes. Returns 1; 0 for a negative or absurd n.
int RandomPermutation(std::vector<int>& out, int n, int salt);
