#pragma once
// Card codes: 0..103 suit cards (suit = code / 26, rank = code % 13 + 1), 104..107 jokers.

int CardSuitOf(int code);
int CardRankOf(int code);
