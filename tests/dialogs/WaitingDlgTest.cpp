#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "framework/CWaitingDlg.h"
#include "tests/dialogs/DialogsTestSupport.h"

namespace {

const COLORREF kDefaultForeground = RGB(46, 70, 26);
const COLORREF kDefaultBackground = RGB(115, 148, 66);

// The skin's background picture: a vertical blue gradient with a pale band.
COLORREF SkinBackgroundAt(int x, int y)
{
    if (y >= 36 && y < 40) return RGB(220, 230, 245);
    return RGB(30 + x / 4, 60 + y, 120 + y);
}

class WaitingDlg : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(CreateHiddenTopLevel(parent, "comm"));
        skinFolder = MakeTempFolder("skin");
    }
    void TearDown() override
    {
        dialog.DestroyWindow();
        parent.DestroyWindow();
        DialogTest::TearDown();
    }
    // A skin.ini with these lines in the test's skin folder; its path.
    std::string WriteSkin(const std::string& name, const std::string& lines)
    {
        const std::string ini = skinFolder + name;
        WriteTextFile(ini, lines);
        return ini;
    }
    void WriteBackground()
    {
        WriteBmpFile(skinFolder + "CommDlgBK.bmp", 160, 60, SkinBackgroundAt);
    }
    // Sends the dialog a new skin as the frame does after a skin change.
    void ChangeSkin(const std::string& ini)
    {
        dialog.SendMessage(WM_WAITING_SKIN_PATH, reinterpret_cast<WPARAM>(NewSkinPathBlock(ini)));
    }

    CWnd parent;
    CWaitingDlg dialog;
    std::string skinFolder;
};

} // namespace

TEST_F(WaitingDlg, TakesTheChosenSkinAtStartAndEachNewSkinLater)
{
    WriteBackground();
    host.skinPath = WriteSkin("skin.ini",
                              "[BitmapResource]\r\nCommDlgBK=CommDlgBK.bmp\r\n"
                              "[CommColors]\r\nWaitBarfg=200 40 40\r\nWaitBarbg=250 230 230\r\n");
    ASSERT_TRUE(dialog.Create(&parent));
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_EQ(dialog.GetSkinIniPath(), host.skinPath);
    EXPECT_TRUE(dialog.HasBackground());
    EXPECT_EQ(dialog.Bar().Model().Foreground(), RGB(200, 40, 40));
    EXPECT_EQ(dialog.Bar().Model().Background(), RGB(250, 230, 230));

    struct Case {
        const char* name;
        const char* lines;
        bool background;
        COLORREF foreground;
        COLORREF barBackground;
    };
    const Case cases[] = {
        {"plain.ini", "[CommColors]\r\n", false, kDefaultForeground, kDefaultBackground},
        {"fg.ini", "[CommColors]\r\nWaitBarfg=10 20 30\r\n", false, RGB(10, 20, 30), kDefaultBackground},
        {"missing.ini", "[BitmapResource]\r\nCommDlgBK=none.bmp\r\n", false, kDefaultForeground, kDefaultBackground},
        // Only a file of the skin's own folder is taken.
        {"up.ini", "[BitmapResource]\r\nCommDlgBK=..\\CommDlgBK.bmp\r\n", false, kDefaultForeground,
         kDefaultBackground},
        {"absolute.ini", "[BitmapResource]\r\nCommDlgBK=C:\\windows\\CommDlgBK.bmp\r\n", false,
         kDefaultForeground, kDefaultBackground},
        {"back.ini", "[BitmapResource]\r\nCommDlgBK=CommDlgBK.bmp\r\n", true, kDefaultForeground,
         kDefaultBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ini = WriteSkin(c.name, c.lines);
        ChangeSkin(ini);
        EXPECT_EQ(dialog.GetSkinIniPath(), ini);
        EXPECT_EQ(dialog.HasBackground(), c.background);
        EXPECT_EQ(dialog.Bar().Model().Foreground(), c.foreground);
        EXPECT_EQ(dialog.Bar().Model().Background(), c.barBackground);
    }

    // No skin at all; and a block without its terminator is read to its end only.
    ChangeSkin("");
    EXPECT_TRUE(dialog.GetSkinIniPath().empty());
    EXPECT_FALSE(dialog.HasBackground());
    char* full = NewSkinPathBlock("");
    std::memset(full, 'a', kSkinPathBlockSize);
    dialog.SendMessage(WM_WAITING_SKIN_PATH, reinterpret_cast<WPARAM>(full));
    EXPECT_EQ(dialog.GetSkinIniPath(), std::string(kSkinPathBlockSize, 'a'));
}

TEST_F(WaitingDlg, ABlockItDidNotMakeIsNeitherReadNorFreed)
{
    host.skinPath = WriteSkin("plain.ini", "[CommColors]\r\n");
    ASSERT_TRUE(dialog.Create(&parent));
    // Another program can post the message with any value.
    char* foreign = new char[kSkinPathBlockSize]();
    std::strcpy(foreign, "C:\\elsewhere\\skin.ini");
    dialog.SendMessage(WM_WAITING_SKIN_PATH, reinterpret_cast<WPARAM>(foreign));
    const bool taken = dialog.GetSkinIniPath() == foreign;
    EXPECT_FALSE(taken);
    EXPECT_EQ(dialog.GetSkinIniPath(), host.skinPath);
    if (!taken) delete[] foreign;
    ChangeSkin(host.skinPath);
    EXPECT_EQ(dialog.GetSkinIniPath(), host.skinPath);
}

TEST_F(WaitingDlg, WithoutAPictureTheBackgroundIsButtonFace)
{
    host.skinPath = WriteSkin("plain.ini", "[CommColors]\r\n");
    ASSERT_TRUE(dialog.Create(&parent));
    Canvas canvas(40, 10);
    dialog.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc.m_hDC), PRF_CLIENT);
    EXPECT_EQ(canvas.At(1, 1), ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(WaitingDlg, AShownTextHidesAfterItsSecondsOrStays)
{
    ASSERT_TRUE(dialog.Create(&parent));
    const HWND h = dialog.m_hWnd;
    const HWND bar = dialog.Bar().m_hWnd;

    dialog.Show("正在连接游戏服务器...", 3);
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_EQ(ItemText(h, IDC_WAIT_TEXT), "正在连接游戏服务器...");
    EXPECT_TRUE(HadTimer(bar, CWaitBar::kStepTimer)); // the bar runs while shown
    dialog.Bar().SetSpeed(CWaitingDlg::kBarSpeedMs);
    dialog.SendMessage(WM_TIMER, CWaitingDlg::kHideTimer); // the 3 s are over
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_FALSE(HadTimer(h, CWaitingDlg::kHideTimer));
    EXPECT_FALSE(HadTimer(bar, CWaitBar::kStepTimer)); // and stops when hidden

    // A text to stay is not hidden by the time of the text before it.
    dialog.Show("正在检查版本...", 3);
    dialog.Show("正在进入游戏...", 0);
    EXPECT_EQ(ItemText(h, IDC_WAIT_TEXT), "正在进入游戏...");
    EXPECT_FALSE(HadTimer(h, CWaitingDlg::kHideTimer));
    EXPECT_TRUE(dialog.IsWindowVisible());

    dialog.Show("正在检查版本...", 5);
    EXPECT_TRUE(HadTimer(h, CWaitingDlg::kHideTimer));
    dialog.Hide();
    EXPECT_FALSE(dialog.IsWindowVisible());
}

TEST_F(WaitingDlg, TakesTheHallsSignatureAnswersAndNothingElse)
{
    ASSERT_TRUE(dialog.Create(&parent));
    HallSignAnswer answer{};
    answer.userId = 77;
    std::strcpy(answer.sign, "a1b2c3");
    answer.token = 0x12345678u;
    // Enciphered the test host's way, padded to the next 16 bytes (272 is 17 x 16).
    std::vector<uint8_t> payload(sizeof(answer));
    std::memcpy(payload.data(), &answer, sizeof(answer));
    for (uint8_t& b : payload) b = static_cast<uint8_t>(~b);

    auto send = [&](ULONG_PTR kind, size_t length) {
        std::vector<uint8_t> data(payload);
        data.resize(length, 0xFF);
        COPYDATASTRUCT copy{kind, static_cast<DWORD>(length), data.data()};
        dialog.SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
    };
    send(14, 272);
    ASSERT_EQ(host.answers.size(), 1u);
    EXPECT_EQ(host.answers[0].userId, 77);
    EXPECT_STREQ(host.answers[0].sign, "a1b2c3");
    EXPECT_EQ(host.answers[0].token, 0x12345678u);
    send(14, 288); // a longer payload carries the same record
    EXPECT_EQ(host.answers.size(), 2u);

    send(14, 256); // shorter than the record
    send(14, 280); // not whole cipher blocks
    send(13, 272); // another kind
    send(14, 1 << 20); // far beyond any answer
    EXPECT_EQ(host.answers.size(), 2u);
    host.canDecipher = false; // no hall key
    send(14, 272);
    EXPECT_EQ(host.answers.size(), 2u);
}

namespace {

// The communication thread's part: it owns the waiting dialog; the test
// thread reaches it only by messages.
class CommThread : public CWinThread {
public:
    static constexpr UINT WM_SHOW_TEXT = WM_APP + 2;

    CommThread() { m_bAutoDelete = FALSE; }
    ~CommThread() override
    {
        if (m_ready) ::CloseHandle(m_ready);
        if (m_moved) ::CloseHandle(m_moved);
        if (m_shown) ::CloseHandle(m_shown);
    }

    BOOL InitInstance() override
    {
        const BOOL ok = CreateHiddenTopLevel(m_hidden, "comm") && dialog.Create(&m_hidden);
        if (ok) m_pMainWnd = &m_hidden;
        ::SetEvent(m_ready);
        return ok;
    }
    int ExitInstance() override
    {
        dialog.DestroyWindow();
        m_pMainWnd = nullptr;
        m_hidden.DestroyWindow();
        return CWinThread::ExitInstance();
    }
    BOOL OnThreadMessage(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == WM_SHOW_TEXT) {
            dialog.Show(reinterpret_cast<const char*>(wp), static_cast<int>(lp));
            ::SetEvent(m_shown);
            return TRUE;
        }
        return CWinThread::OnThreadMessage(msg, wp, lp);
    }
    BOOL PumpMessage() override
    {
        const BOOL more = CWinThread::PumpMessage();
        if (dialog.Bar().m_hWnd && dialog.Bar().GetStepCount() >= stepsWanted.load()) {
            stepsSeen = dialog.Bar().GetStepCount();
            ::SetEvent(m_moved);
        }
        return more;
    }

    HANDLE m_ready = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE m_moved = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE m_shown = ::CreateEventA(nullptr, FALSE, FALSE, nullptr); // once per text shown
    std::atomic<unsigned> stepsWanted{~0u};
    std::atomic<unsigned> stepsSeen{0};
    CWaitingDlg dialog;

private:
    CWnd m_hidden;
};

} // namespace

TEST_F(WaitingDlg, TheBarMovesOnItsOwnThreadWhileThisThreadIsBlocked)
{
    CommThread comm;
    ASSERT_TRUE(comm.CreateThread());
    ASSERT_EQ(::WaitForSingleObject(comm.m_ready, 20000), WAIT_OBJECT_0);
    ASSERT_NE(comm.dialog.m_hWnd, nullptr);

    static const char kText[] = "正在连接游戏服务器...";
    comm.PostThreadMessage(CommThread::WM_SHOW_TEXT, reinterpret_cast<WPARAM>(kText), 0);
    // Three steps of the bar, handed to its thread, then this thread blocks
    // without pumping, as the user-interface thread does while it waits for
    // the server; only the bar's own thread can move it.
    comm.stepsWanted = 3;
    for (int i = 0; i < 3; ++i) ::PostMessageA(comm.dialog.Bar().m_hWnd, WM_TIMER, CWaitBar::kStepTimer, 0);
    EXPECT_EQ(::WaitForSingleObject(comm.m_moved, 20000), WAIT_OBJECT_0);
    EXPECT_GE(comm.stepsSeen.load(), 3u);
    EXPECT_EQ(::WaitForSingleObject(comm.m_shown, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(comm.dialog.IsWindowVisible());
    EXPECT_EQ(ItemText(comm.dialog.m_hWnd, IDC_WAIT_TEXT), kText);

    // The text changes the same way.
    static const char kNext[] = "正在检查版本...";
    comm.PostThreadMessage(CommThread::WM_SHOW_TEXT, reinterpret_cast<WPARAM>(kNext), 0);
    ASSERT_EQ(::WaitForSingleObject(comm.m_shown, 20000), WAIT_OBJECT_0);
    EXPECT_EQ(ItemText(comm.dialog.m_hWnd, IDC_WAIT_TEXT), kNext);

    comm.PostThreadMessage(WM_QUIT, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(comm.m_hThread, 20000), WAIT_OBJECT_0);
}

TEST_F(WaitingDlg, Screenshot)
{
    // The project's own skin beside the test program when it was drawn, else the test's.
    const std::string projectSkin = BesideTheProgram("skins\\skin1\\skin.ini");
    const bool ownSkin = ::GetFileAttributesA(projectSkin.c_str()) == INVALID_FILE_ATTRIBUTES;
    if (ownSkin) {
        WriteBackground();
        host.skinPath = WriteSkin("skin.ini", "[BitmapResource]\r\nCommDlgBK=CommDlgBK.bmp\r\n[CommColors]\r\n");
    } else {
        host.skinPath = projectSkin;
    }
    ASSERT_TRUE(dialog.Create(&parent));
    ASSERT_TRUE(dialog.HasBackground());
    dialog.Show("正在连接游戏服务器，请稍候...", 0);
    dialog.Bar().Stop();
    dialog.Bar().SendMessage(WM_TIMER, CWaitBar::kStepTimer); // the bright block one place on

    CRect client;
    dialog.GetClientRect(&client);
    Canvas canvas(client.Width(), client.Height());
    RenderWindowTree(dialog.m_hWnd, canvas, 0, 0);
    SaveScreenshot(canvas, "dialogs_waiting.png");

    // The skin's picture under the text, and the bar's six blocks in the
    // skin's colours (the defaults), the brightest now in block 4.
    if (ownSkin) EXPECT_GT(canvas.Count(RGB(220, 230, 245)), 0);
    EXPECT_EQ(canvas.Count(RGB(255, 0, 255)), 0);
    const CRect bar = ChildRectIn(dialog.m_hWnd, IDC_WAIT_BAR);
    const WaitBarModel& model = dialog.Bar().Model();
    for (int i = 0; i < WaitBarModel::kBlocks; ++i) {
        const IntRect b = WaitBarModel::BlockRect(i, bar.Width(), bar.Height());
        EXPECT_EQ(canvas.At(bar.left + (b.left + b.right) / 2, bar.top + bar.Height() / 2), model.Block(i))
            << "block " << i;
    }
    EXPECT_EQ(model.Block(4), kDefaultForeground);
}
