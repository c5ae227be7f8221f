// One full repaint of the table view at 1366 x 768, a hand in progress with a
// tractor's animation frame on top, against one blit of the whole view; and the
// repaint's share of the 20-ms animation tick, each tick of which repaints it all.
// A Windows program: run it under Wine from the runtime folder (the skin and
// kwcardres.dll sit there). "--picture file.bmp" also writes the painted view.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchAim.h"
#include "controls/SkinBitmaps.h"
#include "framework/HallRecords.h"
#include "game/CGameState.h"
#include "game/CTableView.h"
#include "game/TableViewLayout.h"
#include "platform/CFrameWnd.h"
#include "rules/RuleFlags.h"
#include "rules/TrumpGameLogic.h"

namespace {

// Builds a real frame and table view, fills them with a fixed hand, then times three kinds of
// drawing into one memory bitmap of the view's size. Stub hosts answer whatever the view asks, so
// no table server or player is involved. Windows come first, then images and skin, then the hand,
// because the hand setup sends messages to the view's window. Each run yields a mean per kind of
// drawing, and the medians over the runs are printed and held against the tick. Setup failures end
// with exit code 2, while a finished measurement ends with the code from the aims.
constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr double kTickMs = 20.0;
// An odd number of runs makes the median one measured value; 7 runs of 40 give 280 timed calls of
// each kind.
constexpr int kRuns = 7;
constexpr int kPerRun = 40;

// Numbers a card from suit 0 to 3, rank 1 to 13 and copy 0 or 1; each suit takes 26 numbers, the
// second copy following 13 after the first. Card(2, 5) is 52 + 0 + 4 = 56 and Card(2, 5, 1) is 69.
// The highest result is Card(3, 13, 1) = 103, so the 105 in the own hand below has to be written
// as a plain number.
int Card(int suit, int rank, int copy = 0) { return suit * 26 + copy * 13 + rank - 1; }

std::string ProgramFolder()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // The trailing separator is kept, so callers append a name directly. With no separator in the
    // path, npos + 1 wraps to 0 and the folder is empty, which makes later paths relative to the
    // current directory.
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

std::string SkinFolder() { return ProgramFolder() + "skins\\skin1"; }

// Every request is accepted and goes nowhere: nothing is sent while painting.
class QuietRequests : public ITableViewRequests {
public:
    // None of these methods writes to its reference parameters, so a caller keeps the strings,
    // lists, count and flag it passed in.
    bool CallTrump(int, int) override { return true; }
    bool Bury(std::string&, const int (&)[8]) override { return true; }
    bool RequestStart(std::string&, bool) override { return true; }
    bool FinishTrumpCalling() override { return true; }
    bool BuryAuto(std::string&, int) override { return true; }
    bool PlayCards(const int (&)[kHandListSize], int (&)[kHandListSize], int&, bool&) override { return true; }
    bool RequestAutoPlay(int) override { return true; }
    bool AskToWatchCards() override { return true; }
    bool RequestTableInfo() override { return true; }
    bool ExchangeWithBottom(std::span<const int>, std::span<const int>, int) override { return true; }
    bool ReportTimeout(int) override { return true; }
    bool AnswerPresenceCheck() override { return true; }
    bool RequestTableAlt(std::string&) override { return true; }
};

// Answers as a seated player in a running game, not a looker-on. Chair 0 must agree with
// StateSurface, and user 501 with the player that SetUpHand puts in chair 0, or the view would be
// told of two different own seats.
class SeatedApp : public ITableViewApp {
public:
    bool IsLookerOn() const override { return false; }
    bool IsSmallScreen() const override { return false; }
    void PlaySound(int) override {}
    void StopSound() override {}
    void Pause(int) override {}
    void ShowMessageBox(const std::string&) override {}
    void ShowChatLine(const char*) override {}
    int GetOwnChair() const override { return 0; }
    int GetUserId() const override { return 501; }
    int GetRoomType() const override { return 0; }
    int GetRoomOptions() const override { return 0; }
    bool IsGamePlaying() const override { return true; }
    bool IsRelaunched() const override { return false; }
    bool IsPlayerSeated() const override { return true; }
    bool IsSlideSelection() const override { return true; }
    void SetRelaunchOnExit() override {}
    void CloseConnection() override {}
    void CloseMainWindow() override {}
    void StandUpAndClose() override {}
    std::string GetSkinFolder() const override { return SkinFolder(); }
    uint32_t GetTableColour() const override { return RGB(0, 64, 0); }
};

// Gives the game state its chair and size; the state is constructed before the view exists. main
// later checks that the real view has this same size.
class StateSurface : public ITableSurface {
public:
    int GetOwnChair() const override { return 0; }
    int GetViewWidth() const override { return kWidth; }
    int GetViewHeight() const override { return kHeight; }
};

// The skin's bitmaps from the skin folder's files, as the skin library would give them.
class FolderSkin : public ISkinBitmaps {
public:
    HBITMAP GetBitmapRes(LPCSTR name) override
    {
        const std::string path = SkinFolder() + "\\" + name + ".bmp";
        // Each call loads a new bitmap at the file's own size, and no handle is kept here. A
        // missing or unreadable file gives null.
        return static_cast<HBITMAP>(::LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }
};

// Fills a list up to kHandListSize with kNoCard. The card area receives a bare pointer without the
// array's length, so the entries past the real cards must exist and hold the filler.
std::vector<int> Padded(std::vector<int> cards)
{
    cards.resize(kHandListSize, kNoCard);
    return cards;
}

// Mid-hand: the banker's side (chairs 0 and 2) at level 5 in hearts, the left
// seat led a tractor, the top and right seats followed, the own turn with its clock.
void SetUpHand(CGameState& state, CTableView& view)
{
    // A reference into the state, so these assignments change the hand itself. They come before
    // MarkBanker, which is handed the state.
    TableInfoRecord& r = state.Record();
    r.status = TableStatus::kGameRunning | TableStatus::kPlaying;
    r.level = 5;
    r.trumpSuit = 2;
    r.banker = 0;
    r.callingChair = 0;
    // Card 56, of the trump suit and at the level being played; the own hand below holds both
    // copies.
    r.callCard = Card(2, 5);
    r.callCount = 1;
    r.currentChair = 0;
    r.thinkSeconds = 20;
    for (int chair = 0; chair < 4; ++chair) r.levels[chair] = chair % 2 ? 3 : 5;

    // Static storage keeps the addresses given to LoadPlayers valid after this function returns.
    static PlayerRecord players[4] = {};
    const char* names[4] = {"自己", "下家玩家", "对家玩家", "上家玩家"};
    for (int chair = 0; chair < 4; ++chair) {
        players[chair].userId = 501 + chair;
        players[chair].chair = chair;
        std::snprintf(players[chair].name, sizeof players[chair].name, "%s", names[chair]);
    }
    view.SeatBoard().LoadPlayers({&players[0], &players[1], &players[2], &players[3]});
    view.SeatBoard().MarkBanker(state);
    view.SeatBoard().SetPoints(1, 35);
    view.SeatBoard().SetPoints(3, 20);
    view.SeatBoard().StartClock(kOwnPosition, 17);

    CCardArea& area = view.CardArea();
    // The own 17 cards face up, sorted around the trump; three hands of 13 face down.
    const std::vector<int> own = Padded({Card(0, 2), Card(0, 7), Card(0, 7, 1), Card(0, 11), Card(0, 13), Card(1, 3),
                                         Card(1, 9), Card(1, 12), Card(2, 5), Card(2, 5, 1), Card(2, 10), Card(2, 12),
                                         Card(3, 1), Card(3, 4), Card(3, 6), Card(3, 8), 105});
    // The count covers only the real cards, not the padding. The hand is placed before it is
    // turned face up and sorted.
    area.SetHand(kOwnPosition, 17, own.data());
    area.SetHandFaceDown(kOwnPosition, false);
    area.SortHand(kOwnPosition);
    // Zero is itself a card number, Card(0, 1), and serves for cards that stay face down. Thirteen
    // in hand plus the four played below make 17, the size of the own hand, which has not yet
    // played to this trick.
    const std::vector<int> hidden = Padded(std::vector<int>(13, 0));
    for (int p = 0; p < kOwnPosition; ++p) area.SetHand(p, 13, hidden.data());

    // Two neighbouring pairs, numbered 31, 44, 32 and 45. The same list serves as the lead, as the
    // cards played at position 0 and as the subject of the animation, so the three must stay in
    // step.
    const std::vector<int> lead = Padded({Card(1, 6), Card(1, 6, 1), Card(1, 7), Card(1, 7, 1)});
    const std::vector<int> top = Padded({Card(1, 2), Card(1, 2, 1), Card(1, 10), Card(1, 11)});
    const std::vector<int> right = Padded({Card(1, 4), Card(1, 8), Card(1, 13), Card(1, 13, 1)});
    area.SetLead(lead.data(), CardType::kPairTractor);
    area.SetPlayed(0, 4, lead.data());
    area.SetPlayed(1, 4, top.data());
    area.SetPlayed(2, 4, right.data());

    // The buried bottom, face down in its corner as during the tricks.
    const int bottom[8] = {Card(0, 3), Card(0, 4), Card(1, 1), Card(3, 2), Card(3, 3), Card(0, 9), Card(1, 5), Card(3, 9)};
    area.SetBottomCards(bottom);
    area.LayoutBottom(false);
    area.SetBottomPresent(true);

    view.ShowButton(TableButton::kPlay, true);
    view.ShowButton(TableButton::kPeekBottom, true);
    view.ShowButton(TableButton::kPeekPreviousTrick, true);
    view.ShowButton(TableButton::kPeekCaptured, true);

    // The lead's tractor animation halfway through its frames.
    view.QueuePlayAnimation(lead.data(), 4, true, 0);
    // SendMessage runs the timer handler at once, so 25 steps pass without waiting. The program
    // runs no message loop, so no real timer message moves the animation on and every measured
    // repaint draws the same frame.
    for (int i = 0; i < 25; ++i) ::SendMessageA(view.m_hWnd, WM_TIMER, TableTimer::kAnimation, 0);
}

// Sorts its own copy, leaving the caller's order alone. The list must not be empty; seven values
// give index 3, the fourth smallest.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Mean milliseconds of one call over n calls.
template <typename F>
double MeanMs(int n, F f)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f();
    ::GdiFlush();
    // GDI may batch drawing calls, so the flush just above comes before the clock is read;
    // otherwise queued work could fall outside the interval or into the next measurement.
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count() / n;
}

bool WriteBmp(const char* file, HDC dc, HBITMAP bitmap)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // A positive height means rows run bottom up, both in what GetDIBits delivers and in the file.
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // At 32 bits a row takes 1366 * 4 = 5464 bytes, already a multiple of four, so no row padding
    // is needed. The pixels come to 4,196,352 bytes and start after 14 + 40 = 54 bytes of headers.
    std::vector<char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    if (!::GetDIBits(dc, bitmap, 0, kHeight, pixels.data(), &info, DIB_RGB_COLORS)) return false;
    BITMAPFILEHEADER head = {};
    head.bfType = 0x4D42;
    head.bfOffBits = sizeof head + sizeof info.bmiHeader;
    head.bfSize = head.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* out = std::fopen(file, "wb");
    if (!out) return false;
    std::fwrite(&head, sizeof head, 1, out);
    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
    std::fwrite(pixels.data(), 1, pixels.size(), out);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* picture = nullptr;
    // Stopping one short of the end guarantees that argv[i + 1] is a real argument; a final
    // "--picture" without a name is ignored, and a repeated one takes the last name.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--picture") == 0) picture = argv[i + 1];

    StateSurface surface;
    CGameState state(&surface);
    QuietRequests requests;
    SeatedApp app;
    TableViewHosts hosts;
    hosts.requests = &requests;
    hosts.app = &app;
    FolderSkin skin;
    // Installed before the view is created and loads its skin; the pointer refers to a local, so
    // it is cleared again at the end of main.
    SetSkinBitmaps(&skin);

    CFrameWnd frame;
    CTableView view(state, hosts);
    if (!frame.Create(nullptr, "table", WS_POPUP | WS_CLIPCHILDREN, CRect(0, 0, kWidth, kHeight))) {
        std::fprintf(stderr, "no frame window\n");
        return 2;
    }
    // The view is a local object, so destroying its window must not delete it. This has to be set
    // before the window exists.
    view.m_bAutoDelete = FALSE;
    // The form grows by its one-pixel border on each side, outside the parent.
    if (!view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(1, 1, kWidth - 1, kHeight - 1), &frame, 9)) {
        std::fprintf(stderr, "no table view\n");
        return 2;
    }
    view.OnInitialUpdate();
    if (!view.Images().LoadLibraryImages(ProgramFolder())) {
        std::fprintf(stderr, "kwcardres.dll not found beside the program\n");
        return 2;
    }
    view.LoadSkinResources();
    SetUpHand(state, view);
    // A different size or a stopped animation would make the timings describe another picture than
    // the one reported, so the run ends here instead.
    if (view.GetViewWidth() != kWidth || view.GetViewHeight() != kHeight || !view.Animations().IsRunning()) {
        std::fprintf(stderr, "the view is %dx%d (animation %s), not %dx%d with a running animation\n",
                     view.GetViewWidth(), view.GetViewHeight(), view.Animations().IsRunning() ? "on" : "off", kWidth,
                     kHeight);
        return 2;
    }

    // Both targets are compatible with the view's own device context, as the paint's back buffer is.
    HDC screen = ::GetDC(view.m_hWnd);
    HDC target = ::CreateCompatibleDC(screen);
    HBITMAP targetBitmap = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
    HGDIOBJ oldTarget = ::SelectObject(target, targetBitmap);
    HDC source = ::CreateCompatibleDC(screen);
    // Nothing is drawn into this bitmap; for the blit only its size and format matter.
    HBITMAP sourceBitmap = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
    HGDIOBJ oldSource = ::SelectObject(source, sourceBitmap);

    // The view's own paint: its back buffer made, the whole table painted, one blit out.
    auto repaint = [&] { ::SendMessageA(view.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target), PRF_CLIENT); };
    auto blit = [&] { ::BitBlt(target, 0, 0, kWidth, kHeight, source, 0, 0, SRCCOPY); };
    // The table alone into a ready buffer, without making and blitting the back buffer.
    auto paintOnly = [&] { view.PaintTable(target); };

    // One untimed call of each keeps first-use costs out of the means.
    repaint();
    blit();
    if (picture) {
        // The blit just above replaced the table in the target with the source's contents, so it
        // is painted again before being written.
        repaint();
        std::printf("picture: %s (%s)\n", picture, WriteBmp(picture, target, targetBitmap) ? "written" : "FAILED");
    }

    std::vector<double> repaints, blits, ratios, paints;
    for (int run = 0; run < kRuns; ++run) {
        const double r = MeanMs(kPerRun, repaint);
        const double b = MeanMs(kPerRun, blit);
        repaints.push_back(r);
        blits.push_back(b);
        // Dividing within a run pairs measurements taken moments apart, so a slow spell on the
        // machine weighs on both. The printed ratio is the median of these, which can differ from
        // the quotient of the two printed medians.
        ratios.push_back(r / b);
        paints.push_back(MeanMs(kPerRun, paintOnly));
    }

    const double repaintMs = Median(repaints);
    std::printf("table view %dx%d, a hand in progress with an animation frame; median of %d runs of %d each\n",
                kWidth, kHeight, kRuns, kPerRun);
    std::printf("  full repaint (WM_PRINTCLIENT)      %9.3f ms\n", repaintMs);
    std::printf("  the table alone (PaintTable)       %9.3f ms\n", Median(paints));
    std::printf("  one blit of the whole view         %9.3f ms\n", Median(blits));
    std::printf("  repaint / blit                     %9.1f\n", Median(ratios));
    // The bound of 0.5 amounts to 10 ms: a median of 6 ms gives a share of 0.3 and meets it, while
    // 12 ms gives 0.6 and misses.
    bench::ReportAim("table view repaint share of the 20-ms tick", repaintMs / kTickMs, "<=", 0.5);

    ::SelectObject(source, oldSource);
    ::DeleteObject(sourceBitmap);
    ::DeleteDC(source);
    ::SelectObject(target, oldTarget);
    ::DeleteObject(targetBitmap);
    ::DeleteDC(target);
    ::ReleaseDC(view.m_hWnd, screen);
    // The child window goes before its parent, and only after its device context has been
    // released.
    view.DestroyWindow();
    frame.DestroyWindow();
    SetSkinBitmaps(nullptr);
    return bench::AimsExitCode();
}
