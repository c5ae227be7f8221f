#pragma once
// The table's two-dimensional code as a square of modules: the smallest
// symbol version that holds the text, error-correction level L, the text as
// 8-bit data, case kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QrCodeMatrix {
public:
    // Longer texts are refused: the symbol must stay small enough to show.
    static constexpr size_t kMaxTextBytes = 1024;

    // Replaces the symbol. An empty or over-long text, one with a NUL byte,
    // or one the encoder refuses leaves the symbol empty and returns false.
    bool Encode(const std::string& text);
    void Clear();

    bool IsEmpty() const { return m_size == 0; }
    // Modules on a side (21 for version 1, + 4 a version).
    int Size() const { return m_size; }
    int Version() const { return m_version; }
    // False outside the symbol.
    bool IsDark(int x, int y) const;

    // The symbol as a 24-bit picture, top row first, modulePixels x modulePixels
    // a module, white with black modules; rows padded to whole 32-bit words.
    // Empty when there is no symbol or modulePixels is not 1..64.
    std::vector<uint8_t> ToPixels24(int modulePixels) const;
    static size_t RowBytes24(int widthPixels);

private:
    int m_size = 0;
    int m_version = 0;
    std::vector<uint8_t> m_dark;
};
