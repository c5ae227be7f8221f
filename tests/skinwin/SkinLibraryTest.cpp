/*
 * Drives CSkinLibrary with the library file in the program folder and checks who owns the handles
 * it returns. The usual order is Open, LoadSkin, requests for pictures and window calls, then
 * UnloadSkin. Some results are checked twice, by the returned value and by the lines the library
 * adds to its log, which SkinLog reads from the point where it was made. The later tests leave the
 * fixture out: they cover a library that fails to open, a skin that fails to load, and a tab strip
 * that must fetch its bitmap again after ChangeSkin.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/CCustomTabCtrl.h"
#include "controls/SkinBitmaps.h"
#include "framework/SkinLibrary.h"
#include "tests/skinwin/SkinWinTestSupport.h"

namespace {

// log is a member, so it marks the end of the log file before SetUp runs; lines from earlier tests
// are thus not seen, while the load made in SetUp is.
class SkinLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(library.Open(ProgramFolder() + CSkinLibrary::kFileName));
        ASSERT_TRUE(library.LoadSkin(Skin1Ini().c_str(), 1));
    }
    void TearDown() override
    {
        // gtest runs this even when an ASSERT in SetUp has failed, so both calls may meet a
        // library that never opened or loaded. The skin goes before the library that holds it.
        library.UnloadSkin();
        library.Close();
    }
    SkinLog log{ProgramFolder()};
    CSkinLibrary library;
};

TEST_F(SkinLibraryTest, EveryNamedBitmapIsAFreshCopyTheCallerOwns)
{
    HBITMAP first = library.GetBitmapRes("0");
    HBITMAP second = library.GetBitmapRes("0");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    int w = 0, h = 0;
    EXPECT_TRUE(library.GetBitmapSize(first, w, h));
    EXPECT_EQ(w, 82);
    EXPECT_EQ(h, 110);
    EXPECT_EQ(BitmapSize(second).cx, 82);
    // Deleting one copy leaves the other whole.
    EXPECT_TRUE(::DeleteObject(first));
    EXPECT_EQ(BitmapSize(second).cy, 110);
    EXPECT_TRUE(::DeleteObject(second));
    EXPECT_TRUE(log.Has("load " + Skin1Ini() + " 1 -> 1"));
    EXPECT_TRUE(log.Has("bitmap 0 -> ok"));
}

TEST_F(SkinLibraryTest, EveryBitmapTheProgramAsksForIsInTheSkinWithItsSize)
{
    struct Case {
        const char* name;
        int width;
        int height;
    };
    // The digit strips divide into cells 13 pixels wide, as the screenshot test cuts them: 182 /
    // 13 = 14 cells in data2 and 130 / 13 = 10 in data3.
    const Case sized[] = {{"0", 82, 110},       {"53", 82, 110},  {"mask_large1", 82, 110}, {"CanExchange", 71, 96},
                          {"data", 182, 20},    {"data2", 182, 20}, {"data3", 130, 16},     {"callkuang", 158, 37},
                          {"xjf", 70, 25},      {"ready", 86, 39}, {"banker", 25, 25}};
    for (const Case& c : sized) {
        HBITMAP bitmap = library.GetBitmapRes(c.name);
        const SIZE size = BitmapSize(bitmap);
        EXPECT_EQ(size.cx, c.width) << c.name;
        EXPECT_EQ(size.cy, c.height) << c.name;
        if (bitmap) ::DeleteObject(bitmap);
    }
    std::vector<std::string> names = {"2dCode",    "OperateBK",  "CornerRightTop", "SplitterVerBK", "SplitterHorBK",
                                      "hengxian",  "hengzhuang", "shuxian",        "shuzhuang",     "tablecenter",
                                      "TableCloth", "gameinfo1", "duo",            "shao",          "mask_large0"};
    for (int face = 0; face < 54; ++face) names.push_back(std::to_string(face));
    for (const std::string& name : names) {
        HBITMAP bitmap = library.GetBitmapRes(name.c_str());
        EXPECT_NE(bitmap, nullptr) << name;
        if (bitmap) ::DeleteObject(bitmap);
    }
}

TEST_F(SkinLibraryTest, MissingAndPathLikeNamesGiveNull)
{
    // Only the first name is an ordinary one that the skin lacks. The others are empty or carry a
    // folder, drive or parent part, and ..\skin1\0 must fail although it leads back into the
    // loaded skin's own folder.
    for (const char* name : {"nosuchpicture", "", "..\\skin1\\0", "../0", "C:0", "skins\\skin1\\0"})
        EXPECT_EQ(library.GetBitmapRes(name), nullptr) << name;
    EXPECT_EQ(library.GetBitmapRes(nullptr), nullptr);
    EXPECT_EQ(library.GetBitmapRes(std::string(300, 'a').c_str()), nullptr);
    EXPECT_TRUE(log.Has("bitmap nosuchpicture -> none"));
    EXPECT_TRUE(log.Has("bitmap (refused) -> none"));
}

TEST_F(SkinLibraryTest, RegionLeavesOutTheMagentaKey)
{
    HBITMAP banker = library.GetBitmapRes("banker");
    ASSERT_NE(banker, nullptr);
    HRGN region = library.CreateRgnFromBitmap(banker, RGB(255, 0, 255));
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(::PtInRegion(region, 12, 12));  // the seal
    EXPECT_FALSE(::PtInRegion(region, 0, 0));   // the corner outside the round seal
    EXPECT_FALSE(::PtInRegion(region, 24, 24));
    RECT box{};
    EXPECT_NE(::GetRgnBox(region, &box), ERROR);
    EXPECT_LE(box.right, 25);
    ::DeleteObject(region);

    // A pattern of its own: key pixels in a checkerboard are left out one by one.
    HBITMAP pattern = MakePatternBitmap(6, 4, [](int x, int y) { return (x + y) % 2 ? RGB(255, 0, 255) : RGB(1, 2, 3); });
    HRGN checks = library.CreateRgnFromBitmap(pattern, RGB(255, 0, 255));
    ASSERT_NE(checks, nullptr);
    // Pixel 0,0 has an even sum and stays in; 1,0 has an odd sum, is magenta and must be out.
    // PtInRegion gives a BOOL, hence the comparison with FALSE.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(::PtInRegion(checks, x, y) != FALSE, (x + y) % 2 == 0) << x << "," << y;
    ::DeleteObject(checks);
    ::DeleteObject(pattern);
    ::DeleteObject(banker);
    EXPECT_EQ(library.CreateRgnFromBitmap(nullptr, RGB(255, 0, 255)), nullptr);
}

TEST_F(SkinLibraryTest, ObjectPicturesStayTheLibrarysAndBackBuffersAreKept)
{
    // Unlike GetBitmapRes, this call hands back the same handle when asked again, so the test must
    // not delete it.
    HBITMAP bury = library.GetResFromID(1, 1047, 2);
    ASSERT_NE(bury, nullptr);
    EXPECT_EQ(library.GetResFromID(1, 1047, 2), bury); // the same picture: the library's own
    EXPECT_EQ(BitmapSize(bury).cx, 64);
    EXPECT_EQ(library.GetResFromID(1, 9999, 2), nullptr);

    CWnd pane;
    ASSERT_TRUE(pane.CreateEx(0, CWnd::RegisterWndClass(0), "pane", WS_POPUP, CRect(0, 0, 40, 30), nullptr, 0));
    Canvas back(40, 30, RGB(12, 34, 56));
    EXPECT_TRUE(library.SetBackgroundDC(pane.m_hWnd, back.dc));
    back.Fill(RGB(200, 10, 20)); // a later repaint replaces the kept copy
    EXPECT_TRUE(library.SetBackgroundDC(pane.m_hWnd, back.dc));
    EXPECT_FALSE(library.SetBackgroundDC(nullptr, back.dc));
    EXPECT_TRUE(library.SetDialogEraseBkgnd(pane.m_hWnd, 1));
    EXPECT_TRUE(library.AttachMainWindow(pane.m_hWnd, 128));
    EXPECT_TRUE(library.SetSelfPainted(pane.m_hWnd, 0));
    EXPECT_TRUE(library.BeforeHide(pane.m_hWnd));
    // The log names windows by handle, so the text here has to match the library's form of it
    // exactly.
    char handle[32];
    std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(pane.m_hWnd));
    // RGB(12, 34, 56) is 0c, 22, 38 in hex and reads 38220c with blue first; RGB(200, 10, 20)
    // likewise gives 140ac8. Two different centre colours show that the second call took the
    // repainted canvas.
    EXPECT_TRUE(log.Has(std::string("background ") + handle + " 40x30 centre 38220c")); // 0x00BBGGRR
    EXPECT_TRUE(log.Has(std::string("background ") + handle + " 40x30 centre 140ac8"));
    EXPECT_TRUE(log.Has(std::string("dialogerase ") + handle + " 1 -> 1"));
    EXPECT_TRUE(log.Has(std::string("attach ") + handle + " 128 -> 1"));
    EXPECT_TRUE(log.Has(std::string("selfpainted ") + handle + " 0 -> 1"));
    EXPECT_TRUE(log.Has(std::string("beforehide ") + handle));
    pane.DestroyWindow();
}

TEST(SkinLibraryMissing, WithoutTheLibraryOrWithAnIncompleteOneEveryCallDoesNothing)
{
    char system[MAX_PATH] = "";
    ::GetSystemDirectoryA(system, MAX_PATH);
    // Three ways to fail: a path that does not exist, an empty path, and a system DLL that can be
    // loaded but has none of the skin functions.
    for (const std::string& path : {std::string("Z:\\no\\such\\folder\\qvSkin.dll"), std::string(),
                                    std::string(system) + "\\version.dll"}) {
        CSkinLibrary none;
        EXPECT_FALSE(none.Open(path)) << path;
        EXPECT_FALSE(none.IsOpen());
        EXPECT_FALSE(none.LoadSkin(Skin1Ini().c_str(), 1));
        EXPECT_FALSE(none.ChangeSkin(Skin1Ini().c_str(), 1));
        EXPECT_FALSE(none.AttachMainWindow(nullptr, 128));
        EXPECT_FALSE(none.SetSelfPainted(nullptr, 0));
        EXPECT_FALSE(none.BeforeHide(nullptr));
        EXPECT_EQ(none.GetBitmapRes("0"), nullptr);
        // Start values other than 0 make it visible that a failed size query still writes its
        // output.
        int w = 5, h = 5;
        EXPECT_FALSE(none.GetBitmapSize(nullptr, w, h));
        EXPECT_EQ(w, 0);
        EXPECT_EQ(none.CreateRgnFromBitmap(nullptr, 0), nullptr);
        EXPECT_EQ(none.GetResFromID(1, 1047, 2), nullptr);
        EXPECT_FALSE(none.SetBackgroundDC(nullptr, nullptr));
        EXPECT_FALSE(none.SetDialogEraseBkgnd(nullptr, 1));
        EXPECT_FALSE(none.UnloadSkin());
    }
}

TEST(SkinLibraryMissing, WithoutASkinFolderTheLibraryHandsOutNothing)
{
    CSkinLibrary library;
    ASSERT_TRUE(library.Open(ProgramFolder() + CSkinLibrary::kFileName));
    EXPECT_FALSE(library.LoadSkin((ProgramFolder() + "skins\\nosuchskin\\skin.ini").c_str(), 1));
    EXPECT_FALSE(library.LoadSkin((ProgramFolder() + "skins\\skin1").c_str(), 1)); // a folder
    EXPECT_EQ(library.GetBitmapRes("0"), nullptr);
    EXPECT_EQ(library.GetResFromID(1, 1047, 2), nullptr);
    library.Close();
}

// The points pane's strip keeps working across a skin change: it asks again
// after the change, paints the new skin's bitmap and deletes the old one.
TEST(SkinLibraryTabStrip, AsksAgainAfterASkinChange)
{
    ScratchDir dir;
    RgbImage red(8, 8, Rgb(200, 30, 30));
    RgbImage blue(8, 8, Rgb(30, 40, 210));
    const std::string first = dir.MakeSkin("red", "[SKIN]\r\nName=red\r\n", &red);
    const std::string second = dir.MakeSkin("blue", "[SKIN]\r\nName=blue\r\n", &blue);

    CSkinLibrary library;
    ASSERT_TRUE(library.Open(ProgramFolder() + CSkinLibrary::kFileName));
    ASSERT_TRUE(library.LoadSkin(first.c_str(), 1));
    // LoadSkinBackground takes no library, so the strip's source of bitmaps is set here, and must
    // be cleared before this local library goes away.
    SetSkinBitmaps(&library);

    TabParent parent;
    ASSERT_TRUE(parent.CreateEx(0, CWnd::RegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 300, 40), nullptr, 0));
    CCustomTabCtrl strip;
    ASSERT_TRUE(strip.Create(WS_VISIBLE | kTabStyleTop | kTabStyleAutoHideButtons, CRect(0, 0, 300, 20), &parent, 7));
    strip.InsertItem(0, "A");
    strip.LoadSkinBackground();
    HBITMAP before = strip.GetBackground();
    ASSERT_NE(before, nullptr);
    Canvas canvas(300, 20);
    PrintClientInto(strip.m_hWnd, canvas);
    // x = 295 is near the right end of the 300 pixel strip, clear of the single tab, so the pixel
    // shows the background alone.
    EXPECT_EQ(canvas.At(295, 5), RGB(200, 30, 30));

    ASSERT_TRUE(library.ChangeSkin(second.c_str(), 1));
    strip.LoadSkinBackground();
    // GetObjectType answers 0 for a handle that is no longer a GDI object.
    EXPECT_EQ(::GetObjectType(before), 0u); // the old skin's copy is gone
    // The canvas still holds the red picture, so blue at the same point proves a new paint.
    PrintClientInto(strip.m_hWnd, canvas);
    EXPECT_EQ(canvas.At(295, 5), RGB(30, 40, 210));

    // A skin without the bitmap: the strip paints black again.
    const std::string bare = dir.MakeSkin("bare", "[SKIN]\r\n");
    ASSERT_TRUE(library.ChangeSkin(bare.c_str(), 1));
    strip.LoadSkinBackground();
    EXPECT_EQ(strip.GetBackground(), nullptr);
    PrintClientInto(strip.m_hWnd, canvas);
    EXPECT_EQ(canvas.At(295, 5), RGB(0, 0, 0));

    // The shared pointer is cleared while the library is still alive, so the windows torn down
    // below cannot reach it after the unload.
    SetSkinBitmaps(nullptr);
    library.UnloadSkin();
    strip.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
