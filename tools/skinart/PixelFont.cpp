/*
 * Draws text into a picture from a small built-in table of letter shapes, without any system font.
 * Find maps a character to its glyph, and both the drawing and GlyphPixel go through it, so they
 * agree on which characters exist. DrawTextCentred places the text by TextWidth and hands over to
 * DrawText, which runs DrawOnce once for the letters and, if asked, once before that for a shadow.
 * TextWidth and DrawOnce must use the same advance per character, or centring drifts.
 */
#include "tools/skinart/PixelFont.h"

#include "tools/skinart/RgbImage.h"

namespace {

struct Glyph {
    char c;
    // Top row first. Each string must hold at least kGlyphWidth characters, since the loops index
    // it without looking for its end.
    const char* rows[kGlyphHeight];
};

// Drawn for this skin: '#' is ink.
const Glyph kGlyphs[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
};

const Glyph* Find(char c)
{
    // Small letters share the capitals' glyphs, so the table holds capitals only.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    // Characters without a glyph, the space among them, end here; callers must check for null.
    return nullptr;
}

void DrawOnce(RgbImage& image, int x, int y, const std::string& text, int scale, uint32_t rgb)
{
    for (char c : text) {
        // Only ink pixels are written, each as a scale x scale block, so the background shows
        // through the rest.
        if (const Glyph* g = Find(c)) {
            for (int gy = 0; gy < kGlyphHeight; ++gy)
                for (int gx = 0; gx < kGlyphWidth; ++gx)
                    if (g->rows[gy][gx] == '#')
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx) image.Set(x + gx * scale + dx, y + gy * scale + dy, rgb);
        }
        // Outside the if, so a character without a glyph still leaves a gap of full width. The
        // extra column is the space between letters.
        x += (kGlyphWidth + 1) * scale;
    }
}

} // namespace

bool GlyphPixel(char c, int x, int y)
{
    const Glyph* g = Find(c);
    // The glyph and range checks must come before the row lookup, which they guard.
    return g && x >= 0 && y >= 0 && x < kGlyphWidth && y < kGlyphHeight && g->rows[y][x] == '#';
}

int TextWidth(const std::string& text, int scale)
{
    if (text.empty()) return 0;
    // The gap after the last character is taken off: "JOKER" at scale 1 is 5 x 6 - 1 = 29 wide.
    // Empty text returns earlier, as this would give a negative width.
    return static_cast<int>(text.size()) * (kGlyphWidth + 1) * scale - scale;
}

void DrawText(RgbImage& image, int x, int y, const std::string& text, int scale, uint32_t rgb, uint32_t shadow)
{
    if (scale <= 0) return;
    // The shadow lies one scaled pixel right and down, and is drawn first so the letters cover it.
    // It is not counted in TextWidth.
    if (shadow != kNoShadow) DrawOnce(image, x + scale, y + scale, text, scale, shadow);
    DrawOnce(image, x, y, text, scale, rgb);
}

void DrawTextCentred(RgbImage& image, int cx, int cy, const std::string& text, int scale, uint32_t rgb,
                     uint32_t shadow)
{
    // Halves round down: "JOKER" at scale 1 around cx = 43 starts at 43 - 14 = 29 and ends at 57.
    // With an even width the middle falls half a pixel left of cx.
    DrawText(image, cx - TextWidth(text, scale) / 2, cy - kGlyphHeight * scale / 2, text, scale, rgb, shadow);
}
