#pragma once
// Small text services of the framework: trimming, the colour text of skin
// and settings files, numbers, web addresses and the title of a wealth.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Removes leading and trailing blanks (space, tab, CR, LF) in place.
void TrimSpaces(std::string& text);

// The lines of a text, each ended by LF or CR LF (the ending not kept); a last line
// without an ending is kept as it stands.
std::vector<std::string> SplitLines(std::string_view text);

// A colour as "red green blue" in decimal (0x00BBGGRR). An empty text gives
// the default; a missing part repeats the one before it, so "n" is (n, n, n)
// and "r g" is (r, g, g). Each component keeps its low 8 bits.
uint32_t ParseColor(const char* text, uint32_t defaultColor);

std::string IntToString(int n);

// "http://" in front unless the address starts with it in any case.
std::string EnsureHttpPrefix(const std::string& url);

// The title of an amount of silver: thresholds 100 x 2^k for k = 0..18.
const char* GetWealthTitle(int64_t amount);
