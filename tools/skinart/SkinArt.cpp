// Draws the pictures of the project's own skin into a folder:
//   skinart OUTPUT_FOLDER
// Every picture is a 24-bit BMP named after the bitmap the program asks for;
// the play animations are PNG frames with alpha in the folders tlj and sp.
//   skinart --card-library OUTPUT_FOLDER
// draws the card-image library's bitmaps as ID.bmp and the resource script
// kwcardres.rc that lists them.
//   skinart --icons OUTPUT_FOLDER
// draws the program's icons: the joker call buttons' JokerBig.ico and JokerSmall.ico.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/skinart/AnimationFrames.h"
#include "tools/skinart/CardFaces.h"
#include "tools/skinart/CardLibrary.h"
#include "tools/skinart/JokerIcons.h"
#include "tools/skinart/PixelFont.h"
#include "tools/skinart/RgbImage.h"
#include "tools/skinart/RgbaImage.h"
#include "tools/skinart/SkinPainter.h"

namespace {

constexpr uint32_t kMagenta = Rgb(255, 0, 255);
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kGold = Rgb(226, 182, 60);
constexpr uint32_t kDeepGold = Rgb(150, 108, 24);
constexpr uint32_t kFelt = Rgb(0, 64, 0);
constexpr uint32_t kDarkGreen = Rgb(16, 52, 30);
constexpr uint32_t kPanelTop = Rgb(58, 98, 60);
constexpr uint32_t kPanelBottom = Rgb(24, 56, 32);
constexpr uint32_t kCream = Rgb(248, 236, 200);

std::string g_folder;
int g_failures = 0;

void Save(const std::string& name, const RgbImage& image)
{
    const std::string path = g_folder + "/" + name + ".bmp";
    if (!image.WriteBmp24(path)) {
        std::fprintf(stderr, "skinart: cannot write %s\n", path.c_str());
        ++g_failures;
    }
}

void SaveBytes(const std::string& path, const void* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(data, 1, size, file) == size;
    if (!file || std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "skinart: cannot write %s\n", path.c_str());
        ++g_failures;
    }
}

bool MakeFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        std::fprintf(stderr, "skinart: cannot make %s\n", path.c_str());
        ++g_failures;
        return false;
    }
    return true;
}

// Every pixel whose centre lies outside the shape becomes magenta, the key
// colour: a hard edge, so no pixel mixes the picture with the key.
void KeyOutside(RgbImage& image, const ShapeTest& shape)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (!shape(x + 0.5, y + 0.5)) image.Set(x, y, kMagenta);
}

// A rounded panel with a gold border, magenta outside.
RgbImage Badge(int w, int h, uint32_t top, uint32_t bottom, const std::string& text, uint32_t ink, int scale)
{
    RgbImage image(w, h, kDeepGold);
    FillRoundRectGradient(image, 2, 2, w - 4, h - 4, h / 3 - 2, top, bottom);
    FillShape(image, 3, 3, w - 4, h / 2, RoundRectShape(3, 3, w - 6, h / 2.0 - 3, h / 4.0),
              [&](double, double) { return MixRgb(top, kWhite, 0.25); });
    KeyOutside(image, RoundRectShape(0, 0, w, h, h / 3));
    if (!text.empty()) DrawTextCentred(image, w / 2, h / 2, text, scale, ink, Rgb(40, 24, 0));
    return image;
}

void DrawPanels()
{
    // Operations pane background: dark green lacquer with fine grain, a tile.
    RgbImage operate(64, 64, Rgb(26, 66, 40));
    AddGrain(operate, 0, 0, 64, 64, 4, 7);
    Save("OperateBK", operate);

    // The gold corner ornament at the pane's top right (5 pixels wide).
    RgbImage corner(5, 48, kMagenta);
    for (int y = 0; y < 48; ++y) {
        const int width = 5 - y / 10;
        for (int x = 5 - width; x < 5; ++x) corner.Set(x, y, MixRgb(kGold, kDeepGold, y / 47.0));
    }
    Save("CornerRightTop", corner);

    RgbImage vertical(8, 64);
    HorizontalGradient(vertical, 0, 0, 4, 64, Rgb(40, 88, 52), Rgb(92, 140, 84));
    HorizontalGradient(vertical, 4, 0, 4, 64, Rgb(92, 140, 84), Rgb(28, 66, 40));
    Save("SplitterVerBK", vertical);
    RgbImage horizontal(64, 6);
    VerticalGradient(horizontal, 0, 0, 64, 3, Rgb(40, 88, 52), Rgb(92, 140, 84));
    VerticalGradient(horizontal, 0, 3, 64, 3, Rgb(92, 140, 84), Rgb(28, 66, 40));
    Save("SplitterHorBK", horizontal);

    RgbImage hengxian(64, 2);
    FillRect(hengxian, 0, 0, 64, 1, kGold);
    FillRect(hengxian, 0, 1, 64, 1, kDeepGold);
    Save("hengxian", hengxian);
    RgbImage shuxian(2, 64);
    FillRect(shuxian, 0, 0, 1, 64, kGold);
    FillRect(shuxian, 1, 0, 1, 64, kDeepGold);
    Save("shuxian", shuxian);
    RgbImage hengzhuang(64, 8, kMagenta);
    FillRect(hengzhuang, 0, 3, 64, 2, kGold);
    for (int x = 4; x < 64; x += 16) FillShape(hengzhuang, x, 0, x + 8, 8, SuitShape(0, x + 4, 4, 7, false), kGold);
    Save("hengzhuang", hengzhuang);
    RgbImage shuzhuang(8, 64, kMagenta);
    FillRect(shuzhuang, 3, 0, 2, 64, kGold);
    for (int y = 4; y < 64; y += 16) FillShape(shuzhuang, 0, y, 8, y + 8, SuitShape(0, 4, y + 4, 7, false), kGold);
    Save("shuzhuang", shuzhuang);
}

void DrawTable()
{
    // The felt: the table colour with a soft weave.
    RgbImage cloth(128, 128);
    FillRect(cloth, 0, 0, 128, 128, kFelt);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if ((x + y) % 4 == 0) cloth.Set(x, y, Rgb(3, 70, 5));
    AddGrain(cloth, 0, 0, 128, 128, 5, 11);
    Save("TableCloth", cloth);

    // The emblem in the table's middle, on the table colour (the cloth's own).
    RgbImage centre(220, 140, kFelt);
    FillEllipse(centre, 110, 70, 104, 64, Rgb(0, 84, 8));
    FillShape(centre, 0, 0, 219, 139,
              [&](double x, double y) {
                  const double u = (x - 110) / 100.0, v = (y - 70) / 60.0;
                  const double d = u * u + v * v;
                  return d <= 1.0 && d >= 0.9;
              },
              kGold);
    const int suits[4] = {3, 2, 1, 0};
    for (int i = 0; i < 4; ++i)
        DrawSuit(centre, suits[i], 56 + i * 36, 60, 26, i % 2 ? Rgb(200, 30, 30) : Rgb(20, 20, 20));
    DrawTextCentred(centre, 110, 100, "LEVEL UP", 2, kGold, Rgb(0, 40, 0));
    Save("tablecenter", centre);

    // The frame around the trump-call buttons.
    RgbImage call(158, 37, kDeepGold);
    FillRoundRect(call, 1, 1, 156, 35, 7, kGold);
    FillRoundRectGradient(call, 3, 3, 152, 31, 6, Rgb(22, 70, 36), Rgb(10, 40, 20));
    KeyOutside(call, RoundRectShape(0, 0, 158, 37, 8));
    Save("callkuang", call);

    // The game information panel.
    RgbImage info(190, 64, kDeepGold);
    FillRoundRectGradient(info, 2, 2, 186, 60, 8, kPanelTop, kPanelBottom);
    KeyOutside(info, RoundRectShape(0, 0, 190, 64, 10));
    FillRect(info, 10, 22, 170, 1, kGold);
    DrawText(info, 12, 8, "GAME INFO", 1, kCream);
    Save("gameinfo1", info);

    Save("xjf", Badge(70, 25, Rgb(120, 40, 20), Rgb(70, 16, 8), "SCORE", kCream, 1));
    Save("ready", Badge(86, 39, Rgb(60, 170, 70), Rgb(20, 100, 30), "READY", kWhite, 2));

    // The banker's mark: a red seal with a gold "B" on magenta.
    RgbImage banker(25, 25, kDeepGold);
    FillEllipse(banker, 12.5, 12.5, 10.5, 10.5, Rgb(196, 24, 24));
    KeyOutside(banker, EllipseShape(12.5, 12.5, 12.2, 12.2));
    DrawTextCentred(banker, 13, 13, "B", 2, kGold);
    Save("banker", banker);

    // The bury button's overlays: too many (red) and too few (blue) cards raised.
    Save("duo", Badge(60, 20, Rgb(190, 50, 40), Rgb(120, 20, 16), "", kWhite, 1));
    Save("shao", Badge(60, 20, Rgb(40, 90, 190), Rgb(16, 44, 120), "", kWhite, 1));
    // The bury button's own picture, into which the program draws the count.
    RgbImage bury(64, 30);
    VerticalGradient(bury, 0, 0, 64, 30, Rgb(236, 196, 90), Rgb(170, 120, 30));
    FillRect(bury, 0, 0, 64, 1, kDeepGold);
    FillRect(bury, 0, 29, 64, 1, kDeepGold);
    FillRect(bury, 0, 0, 1, 30, kDeepGold);
    FillRect(bury, 63, 0, 1, 30, kDeepGold);
    DrawTextCentred(bury, 32, 15, "BURY", 2, Rgb(70, 30, 0));
    Save("obj1_1047_2", bury);
}

void DrawDialogs()
{
    // The two-dimensional code popup: a rounded card, magenta outside.
    const int w = 240, h = 280;
    RgbImage code(w, h, kDeepGold);
    FillRoundRectGradient(code, 2, 2, w - 4, h - 4, 12, kPanelTop, kPanelBottom);
    KeyOutside(code, RoundRectShape(0, 0, w, h, 14));
    FillRect(code, 10, 28, w - 20, 1, kGold);
    DrawText(code, 14, 10, "SCAN THE CODE", 1, kCream);
    FillRect(code, 30, 40, 180, 180, kWhite);
    FillRect(code, 30, 40, 180, 1, kGold);
    FillRect(code, 30, 219, 180, 1, kGold);
    Save("2dCode", code);

    // The waiting dialog's background.
    RgbImage wait(320, 140);
    VerticalGradient(wait, 0, 0, 320, 140, Rgb(40, 86, 50), Rgb(14, 44, 26));
    AddGrain(wait, 0, 0, 320, 140, 3, 5);
    for (int i = 0; i < 4; ++i) DrawSuit(wait, i, 30 + i * 22, 24, 14, i % 2 ? Rgb(30, 30, 30) : Rgb(200, 40, 40));
    FillRect(wait, 10, 40, 300, 1, kGold);
    Save("CommDlgBK", wait);
}

void DrawCards()
{
    for (int face = 0; face < kCardFaces; ++face) Save(std::to_string(face), DrawCardFace(face));
    Save("mask_large1", DrawCardMask(kCardFaceWidth, kCardFaceHeight));
    Save("mask_large0", DrawCardMask(71, 96));

    // An exchangeable bottom card's overlay: a green frame with arrows, white transparent.
    RgbImage exchange(71, 96, kWhite);
    FrameRoundRect(exchange, 0, 0, 71, 96, 6, 3, Rgb(20, 160, 60));
    FillRoundRect(exchange, 40, 4, 27, 17, 5, Rgb(20, 160, 60));
    DrawLine(exchange, 45, 10, 61, 10, 2, Rgb(250, 250, 240));
    DrawLine(exchange, 57, 7, 61, 10, 2, Rgb(250, 250, 240));
    DrawLine(exchange, 45, 15, 61, 15, 2, Rgb(250, 250, 240));
    DrawLine(exchange, 45, 15, 49, 18, 2, Rgb(250, 250, 240));
    // Smoothed edges must not come out as pure white (the transparent colour) inside the frame.
    Save("CanExchange", exchange);

    // Level digit strips: glyphs "0" "1" on magenta (drawn as "10" with magenta
    // transparent), then "2".."9" "J" "Q" "K" "A" on white (white transparent).
    const char* const glyphs[14] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "J", "Q", "K", "A"};
    for (int strip = 0; strip < 2; ++strip) {
        RgbImage digits(13 * 14, 20, kWhite);
        const uint32_t ink = strip == 0 ? Rgb(250, 210, 40) : Rgb(210, 30, 30);
        const uint32_t shade = strip == 0 ? Rgb(120, 70, 0) : Rgb(90, 0, 0);
        for (int g = 0; g < 14; ++g) {
            const uint32_t key = g < 2 ? kMagenta : kWhite;
            FillRect(digits, 13 * g, 0, 13, 20, key);
            DrawText(digits, 13 * g + 1, 2, glyphs[g], 2, ink, shade);
        }
        Save(strip == 0 ? "data" : "data2", digits);
    }
    RgbImage numbers(13 * 10, 16, kMagenta);
    for (int d = 0; d < 10; ++d) DrawText(numbers, 13 * d + 2, 1, std::to_string(d), 2, Rgb(255, 236, 120), Rgb(90, 50, 0));
    Save("data3", numbers);
}

void DrawAnimations()
{
    if (!MakeFolder(g_folder + "/tlj") || !MakeFolder(g_folder + "/sp")) return;
    auto save = [](const std::string& file, const RgbaImage& frame) {
        if (!frame.WritePng(g_folder + "/" + file)) {
            std::fprintf(stderr, "skinart: cannot write %s\n", file.c_str());
            ++g_failures;
        }
    };
    for (int f = 1; f <= kTractorFrameFiles; ++f) save(TractorFrameFile(f), DrawTractorFrame(f));
    for (int f = 1; f <= kThrowFrameFiles; ++f) save(ThrowFrameFile(f), DrawThrowFrame(f));
}

int DrawLibrary()
{
    if (!MakeFolder(g_folder)) return 1;
    const std::vector<LibraryBitmap> bitmaps = DrawCardLibrary();
    for (const LibraryBitmap& b : bitmaps) {
        if (b.mask) {
            const std::vector<uint8_t> bmp = EncodeBmp1(b.image);
            SaveBytes(g_folder + "/" + std::to_string(b.id) + ".bmp", bmp.data(), bmp.size());
        } else {
            Save(std::to_string(b.id), b.image);
        }
    }
    const std::string script = CardLibraryScript(bitmaps, g_folder);
    SaveBytes(g_folder + "/kwcardres.rc", script.data(), script.size());
    return g_failures ? 1 : 0;
}

int DrawIcons()
{
    if (!MakeFolder(g_folder)) return 1;
    for (const bool big : {true, false}) {
        const std::vector<uint8_t> ico = EncodeIco(DrawJokerIcon(big));
        SaveBytes(g_folder + (big ? "/JokerBig.ico" : "/JokerSmall.ico"), ico.data(), ico.size());
    }
    return g_failures ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) {
        g_folder = argv[2];
        return DrawIcons();
    }
    if (argc == 3 && std::strcmp(argv[1], "--card-library") == 0) {
        g_folder = argv[2];
        return DrawLibrary();
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: skinart OUTPUT_FOLDER | skinart --card-library OUTPUT_FOLDER | skinart --icons OUTPUT_FOLDER\n");
        return 2;
    }
    g_folder = argv[1];
    DrawPanels();
    DrawTable();
    DrawDialogs();
    DrawCards();
    DrawAnimations();
    return g_failures ? 1 : 0;
}
