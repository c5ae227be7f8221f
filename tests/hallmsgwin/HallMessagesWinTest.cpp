/*
 * Sends hall records, player details, page jobs and sign answers through real windows and threads.
 * ClientProc notes in g_seen what each message gave, and the tests read it once the send has
 * returned; HallCopyDataWin resets that state, the key and the hall's window before each of its
 * tests. The page tests record shell and waiting calls in a PageRun and take the finished job from
 * the message loop. Messages sent from another thread arrive only while the window's own thread
 * waits for or looks at messages, so the tests that use threads pump before they join.
 */
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/CWaitingDlg.h"
#include "framework/DialogHost.h"
#include "framework/HallSignRequests.h"
#include "framework/HallWindow.h"
#include "framework/PageOpenThread.h"
#include "framework/UrlOpener.h"
#include "framework/UrlParts.h"
#include "tests/platform/TestSupport.h"

namespace {

constexpr char kPlainClass[] = "HallMsgWinTestWindow";

// What the client window saw of the last record and of kMsgShowPlayerDetails.
struct Seen {
    // Starts at a value that no test expects, so a record that does not arrive cannot pass for an
    // accepted one.
    HallCopyDataCheck check = HallCopyDataCheck::kNoData;
    uint32_t kind = 0;
    std::vector<uint8_t> plain;
    int records = 0;
    // Points at the sender's own record and is not a copy. Once that record is gone the pointer
    // may only be compared or replaced.
    PlayerRecord* details = nullptr;
    int detailMessages = 0;
};

// Global because a window procedure has no access to the fixture. It needs no lock: Windows runs
// ClientProc on the thread that created the window, even when another thread sends.
Seen g_seen;
CHallCopyDataCipher g_cipher;
int32_t g_hallWindow = 0;

LRESULT CALLBACK ClientProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COPYDATA) {
        g_seen.check = ReceiveHallCopyData(g_cipher, HallCopyDataReceiver::kFrame, g_hallWindow, wp, lp, g_seen.kind,
                                           g_seen.plain);
        ++g_seen.records;
        // A refused record gets TRUE as well, so tests must look at g_seen.check and not at the
        // reply.
        return TRUE;
    }
    if (msg == kMsgShowPlayerDetails) {
        // Gives the record only while SendPlayerDetailsToSelf is sending that same one, and null
        // for other values. A pointer taken straight from wp could come from any sender.
        g_seen.details = ExpectedPlayerDetails(wp);
        ++g_seen.detailMessages;
        // The details code writes into the record it is handed.
        if (g_seen.details)
            std::strcpy(reinterpret_cast<char*>(g_seen.details->reserved), "watched");
        return 1;
    }
    if (msg == WM_USER + 2) {
        // As the frame hands on a record while the hall's WM_COPYDATA is handled.
        PlayerRecord record{};
        record.userId = 5;
        // This send calls ClientProc again, nested in the current call, and that inner call sets
        // g_seen.details before the comparison below.
        SendPlayerDetailsToSelf(hwnd, record);
        return g_seen.details == &record ? 1 : 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

void RegisterClasses()
{
    // Registering a class name twice in one module fails, so this is done once per process. The
    // flag has no lock; the one other thread that gets here does so while the main thread waits in
    // join.
    static bool done = false;
    if (done)
        return;
    WNDCLASSA plain = {};
    plain.lpfnWndProc = ClientProc;
    plain.hInstance = GetModuleHandleA(nullptr);
    plain.lpszClassName = kPlainClass;
    RegisterClassA(&plain);
    WNDCLASSA hall = {};
    hall.lpfnWndProc = DefWindowProcA;
    hall.hInstance = GetModuleHandleA(nullptr);
    hall.lpszClassName = kHallFrameWindowClass;
    RegisterClassA(&hall);
    done = true;
}

// Makes a top-level window that stays hidden. It belongs to the calling thread, which must also
// receive its messages and destroy it.
HWND MakeWindow(const char* className)
{
    RegisterClasses();
    return CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

void SetRandomKey(CHallCopyDataCipher& cipher)
{
    std::random_device random;
    uint8_t key[kHallKeyBytes];
    for (uint8_t& b : key)
        b = uint8_t(random());
    // Sender and receiver use the same cipher object in these tests, so any key will do as long as
    // it is set before the first record.
    ASSERT_TRUE(cipher.SetKey(key));
}

class HallCopyDataWin : public testing::Test {
protected:
    void SetUp() override
    {
        SetRandomKey(g_cipher);
        g_seen = Seen();
        hall = MakeWindow(kPlainClass);
        client = MakeWindow(kPlainClass);
        stranger = MakeWindow(kPlainClass);
        ASSERT_TRUE(hall && client && stranger);
        // Window handles have only 32 significant bits, even in a 64-bit process, so the narrowing
        // loses nothing.
        g_hallWindow = int32_t(reinterpret_cast<intptr_t>(hall));
    }
    // Runs even if SetUp failed half way. DestroyWindow merely fails on a null handle.
    void TearDown() override
    {
        DestroyWindow(hall);
        DestroyWindow(client);
        DestroyWindow(stranger);
    }

    HWND hall = nullptr;
    HWND client = nullptr;
    HWND stranger = nullptr;
};

}  // namespace

TEST_F(HallCopyDataWin, EncipheredRecordFromTheHallArrivesWhole)
{
    const HallQuitNotice notice{g_hallWindow, 101, 12, 3};
    // Both windows belong to this thread, so the procedure has run and g_seen is filled when the
    // call returns.
    ASSERT_TRUE(SendHallRecord(client, hall, g_cipher, kHallCopyDataQuitNotice, &notice, sizeof(notice),
                               kHallSendTimeoutMs));
    EXPECT_EQ(g_seen.records, 1);
    ASSERT_EQ(g_seen.check, HallCopyDataCheck::kAccepted);
    EXPECT_EQ(g_seen.kind, kHallCopyDataQuitNotice);
    const HallQuitNotice got = HallRecordFrom<HallQuitNotice>(g_seen.plain);
    EXPECT_EQ(std::memcmp(&got, &notice, sizeof(notice)), 0);

    PlayerRecord record{};
    record.userId = 55;
    std::strcpy(record.name, "arrived");
    // A second record of another size on the same path: the plain bytes must be replaced and not
    // appended, as the record is read from their start.
    ASSERT_TRUE(SendHallRecord(client, hall, g_cipher, kHallCopyDataLookerArrived, &record, sizeof(record),
                               kHallSendTimeoutMs));
    ASSERT_EQ(g_seen.check, HallCopyDataCheck::kAccepted);
    EXPECT_STREQ(HallRecordFrom<PlayerRecord>(g_seen.plain).name, "arrived");
}

TEST_F(HallCopyDataWin, RecordsFromAnotherWindowOrOfBrokenLengthAreRefused)
{
    const HallQuitNotice notice{g_hallWindow, 101, 12, 3};
    // The record is enciphered with the right key and has the right length. Only the sending
    // window differs, so the key alone does not get a record accepted.
    SendHallRecord(client, stranger, g_cipher, kHallCopyDataQuitNotice, &notice, sizeof(notice), kHallSendTimeoutMs);
    EXPECT_EQ(g_seen.check, HallCopyDataCheck::kWrongSender);
    EXPECT_TRUE(g_seen.plain.empty());

    const std::vector<uint8_t> payload = g_cipher.EncipherRecord(&notice, sizeof(notice));
    // SendCopyData takes ready bytes, which allows a length that SendHallRecord would not produce
    // from a whole record.
    SendCopyData(client, hall, kHallCopyDataQuitNotice, payload.data(), payload.size() - 1, kHallSendTimeoutMs);
    EXPECT_EQ(g_seen.check, HallCopyDataCheck::kNotBlocks);

    PlayerRecord record{};
    const std::vector<uint8_t> whole = g_cipher.EncipherRecord(&record, sizeof(record));
    SendCopyData(client, hall, kHallCopyDataPlayerDetails, whole.data(), whole.size() - 16, kHallSendTimeoutMs);
    EXPECT_EQ(g_seen.check, HallCopyDataCheck::kTooShort);
    // Counts all three sends, which shows that each one reached the window and was refused there.
    EXPECT_EQ(g_seen.records, 3);
}

TEST_F(HallCopyDataWin, DetailsReachTheFrameOnlyThroughItsOwnSend)
{
    PlayerRecord record{};
    record.userId = 9;
    // The reply of the window procedure comes back as the result, and the record is written in
    // place, so the caller sees "watched" in its own copy.
    EXPECT_EQ(SendPlayerDetailsToSelf(client, record), 1);
    EXPECT_EQ(g_seen.details, &record);
    EXPECT_STREQ(reinterpret_cast<const char*>(record.reserved), "watched");

    // The same message number sent by anyone else carries no record of ours.
    PlayerRecord forged{};
    SendMessageA(client, kMsgShowPlayerDetails, reinterpret_cast<WPARAM>(&forged), 0);
    EXPECT_EQ(g_seen.details, nullptr);
    // Uses the address of a record that was valid earlier. Its own send has ended, so the address
    // no longer counts.
    std::thread other([&] {
        SendMessageA(client, kMsgShowPlayerDetails, reinterpret_cast<WPARAM>(&record), 0);
    });
    // The other thread's send is delivered while this thread looks at its queue.
    const DWORD deadline = GetTickCount() + 10000;
    // Waits for three messages: the proper one, the forged one and the thread's. The signed
    // difference survives a wrap of the tick count: from 0xFFFFFF00 the deadline is 0x00002610,
    // and subtracting still gives 10000.
    while (g_seen.detailMessages < 3 && int32_t(deadline - GetTickCount()) > 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_SENDMESSAGE);
        MSG msg;
        // Looking at the queue delivers sent messages, while PM_NOREMOVE leaves posted ones in
        // place. With a plain join here both threads would wait for each other.
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    other.join();
    EXPECT_EQ(g_seen.detailMessages, 3);
    EXPECT_EQ(g_seen.details, nullptr);
}

TEST_F(HallCopyDataWin, DetailsHandedOnWhileAnotherProgramsMessageIsHandledReachTheFrame)
{
    struct Send {
        HWND client;
        LRESULT seen;
    } send{client, 0};
    // In this test hall is a thread handle that hides the fixture's window of the same name. A raw
    // handle can be waited on together with incoming messages.
    HANDLE hall = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* s = static_cast<Send*>(p);
            s->seen = SendMessageA(s->client, WM_USER + 2, 0, 0);
            return 0;
        },
        &send, 0, nullptr);
    ASSERT_TRUE(hall);
    // The other thread's send is taken while this thread waits for it to end.
    while (MsgWaitForMultipleObjects(1, &hall, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
        // Reached when the wait reports a sent message and not the end of the thread. The peek
        // runs ClientProc, which lets the other thread's send return.
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    CloseHandle(hall);
    EXPECT_EQ(send.seen, 1);
}

TEST(HallFrameWin, PostGoesToTheWindowOfTheHallsFrameClass)
{
    // On a desktop of the test's own, so that no other program's hall window is found.
    bool posted = false;
    bool found = false;
    MSG got = {};
    // A thread can change its desktop only while it has no windows, so the work is done on a new
    // one.
    std::thread isolated([&] {
        char name[64];
        // The process id keeps two runs at the same time from sharing a desktop.
        std::snprintf(name, sizeof(name), "hallmsgwin-%lu", GetCurrentProcessId());
        HDESK desk = CreateDesktopA(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        if (!desk || !SetThreadDesktop(desk))
            return;
        // With no such window on the desktop, the search gives null and the post reports failure.
        EXPECT_EQ(FindHallFrameWindow(), nullptr);
        EXPECT_FALSE(PostToHallFrame(WM_USER + 33519, 7, 0));
        HWND frame = MakeWindow(kHallFrameWindowClass);
        if (!frame)
            return;
        found = FindHallFrameWindow() == frame;
        posted = PostToHallFrame(WM_USER + 33519, 7, 0) != FALSE;
        // The window belongs to this thread, so the posted message waits in this thread's queue.
        PeekMessageA(&got, frame, WM_USER + 33519, WM_USER + 33519, PM_REMOVE);
        DestroyWindow(frame);
        CloseDesktop(desk);
    });
    isolated.join();
    // If the desktop or the window cannot be made, the thread returns early and these stay false,
    // so the test fails and does not pass unnoticed.
    EXPECT_TRUE(found);
    EXPECT_TRUE(posted);
    EXPECT_EQ(got.message, UINT(WM_USER + 33519));
    EXPECT_EQ(got.wParam, WPARAM(7));
}

namespace {

// The shell list is guarded by the mutex given to MakeOpener. The waiting list has no lock and
// must be filled on the test's own thread.
struct PageRun {
    std::vector<std::string> waiting;   // "" for a hide
    std::vector<std::string> shell;
};

void RecordWaiting(void* context, const char* text, int seconds)
{
    auto* run = static_cast<PageRun*>(context);
    run->waiting.push_back(text ? std::string(text) + " " + std::to_string(seconds) : std::string());
}

// A test opener: listed hosts, a signature of its own, a shell that only records.
void MakeOpener(CUrlOpener& opener, PageRun& run, std::mutex& lock)
{
    opener.SetHostCheck([](const std::string& host) { return host == "pages.example"; });
    opener.SetSignFunction([](const std::string& url) { return AppendQueryString(url, "uid=5&sign=s1"); });
    // Keeps references to run and lock, so both must outlive the opener and its jobs. The tests
    // declare them before the opener for this reason.
    opener.SetShellFunction([&run, &lock](const std::string& url) {
        std::lock_guard<std::mutex> guard(lock);
        run.shell.push_back(url);
        return true;
    });
}

// Waits in the message loop for the page job's message to window.
MSG WaitForPageOpened(HWND window)
{
    // Bounds the wait to ten seconds. On a timeout the WM_TIMER message is returned, so callers
    // must check which message they got.
    const UINT_PTR guard = SetTimer(window, 1, 10000, nullptr);
    MSG msg = {};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // The message is returned without being dispatched, because its wParam names the job that
        // the caller has to take.
        if (msg.hwnd == window && (msg.message == WM_PAGE_OPENED || msg.message == WM_TIMER))
            break;
        DispatchMessageA(&msg);
    }
    KillTimer(window, guard);
    return msg;
}

}  // namespace

TEST(PageOpenWin, CheckedSignedAddressGoesToTheShellAndItsJobComesBack)
{
    PageRun run;
    std::mutex lock;
    CUrlOpener opener;
    MakeOpener(opener, run, lock);
    HWND window = MakeWindow(kPlainClass);
    ASSERT_TRUE(window);

    ASSERT_TRUE(OpenPageInBrowser(opener, window, "http://pages.example/a.htm", true, RecordWaiting, &run));
    const MSG msg = WaitForPageOpened(window);
    ASSERT_EQ(msg.message, WM_PAGE_OPENED) << "no job came back in time";
    // A wrong value must not use up the real job, which the next line still takes.
    EXPECT_FALSE(TakeOpenedPage(msg.wParam + 8)) << "a value that names no job";
    EXPECT_TRUE(TakeOpenedPage(msg.wParam));
    EXPECT_FALSE(TakeOpenedPage(msg.wParam)) << "taken once";
    EXPECT_EQ(PendingPageJobs(), 0u);
    {
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_EQ(run.shell, std::vector<std::string>{"http://pages.example/a.htm?uid=5&sign=s1"});
    }
    // The user is shown the address without its signature. There is one entry only, so nothing has
    // hidden the text yet.
    EXPECT_EQ(run.waiting, std::vector<std::string>{"正在打开http://pages.example/a.htm... 15"});

    // Another host gets no signature.
    ASSERT_TRUE(OpenPageInBrowser(opener, window, "https://other.example/b?x=1", true, RecordWaiting, &run));
    const MSG second = WaitForPageOpened(window);
    ASSERT_EQ(second.message, WM_PAGE_OPENED);
    EXPECT_TRUE(TakeOpenedPage(second.wParam));
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(run.shell.back(), "https://other.example/b?x=1");
    DestroyWindow(window);
}

TEST(PageOpenWin, RefusedAddressStartsNoJobAndHidesTheText)
{
    const char* refused[] = {"javascript:alert(1)", "file:///c:/x.exe", "http://", "http://a b.example/",
                             "mailto:a@b.example"};
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        PageRun run;
        std::mutex lock;
        CUrlOpener opener;
        MakeOpener(opener, run, lock);
        // A null window is enough, as no job is started that would have to report back.
        EXPECT_FALSE(OpenPageInBrowser(opener, nullptr, url, true, RecordWaiting, &run));
        // The text is shown first and hidden again once the address is refused, hence two entries
        // with the empty one last.
        ASSERT_EQ(run.waiting.size(), 2u);
        EXPECT_EQ(run.waiting.back(), "");
        EXPECT_TRUE(run.shell.empty());
        EXPECT_EQ(PendingPageJobs(), 0u);
    }
}

namespace {

// The application's side of the waiting dialog: the hall key and the hall's window.
class SignHost : public IDialogHost {
public:
    bool DecipherHallRecord(const void* in, size_t length, void* out) override
    {
        return cipher.DecipherCopyData(length, in, out);
    }
    // The leading :: selects the free function, which the member of the same name hides here.
    bool IsHallSender(WPARAM sender) override { return ::IsHallSender(uint64_t(sender), hallWindow); }
    void OnHallSignAnswer(const HallSignAnswer& answer) override
    {
        // The field's size goes along so that the text can be bounded, and the user id so that it
        // can be compared with the request's.
        requests.Answer(answer.token, answer.userId, answer.sign, sizeof(answer.sign));
    }

    CHallCopyDataCipher cipher;
    int32_t hallWindow = 0;
    CHallSignRequests requests;
};

}  // namespace

TEST(HallSignWin, WaitingDialogTakesAnswersOnlyFromTheHallsWindow)
{
    SignHost host;
    SetRandomKey(host.cipher);
    HWND hall = MakeWindow(kPlainClass);
    HWND stranger = MakeWindow(kPlainClass);
    host.hallWindow = int32_t(reinterpret_cast<intptr_t>(hall));
    // The dialog reaches the cipher and the requests through this host, so it is set before the
    // dialog exists.
    SetDialogHost(&host);
    CWnd parent;
    CWaitingDlg dialog;
    ASSERT_TRUE(CreateHiddenTopLevel(parent, "comm"));
    ASSERT_TRUE(dialog.Create(&parent));

    const uint32_t token = host.requests.Add(77);
    HallSignAnswer answer{};
    answer.userId = 77;
    answer.token = token;
    std::strcpy(answer.sign, "forged");
    // Key, token and user are all right in this answer. Only the window it claims to come from is
    // wrong.
    SendHallRecord(dialog.GetSafeHwnd(), stranger, host.cipher, kHallCopyDataSignAnswer, &answer, sizeof(answer),
                   kHallSendTimeoutMs);
    EXPECT_EQ(host.requests.Pending(), 1u);
    std::strcpy(answer.sign, "from-the-hall");
    SendHallRecord(dialog.GetSafeHwnd(), hall, host.cipher, kHallCopyDataSignAnswer, &answer, sizeof(answer),
                   kHallSendTimeoutMs);
    // The send has already delivered the answer, so a limit of 0 is enough to collect it.
    EXPECT_EQ(host.requests.Wait(token, 0), "from-the-hall");

    dialog.DestroyWindow();
    parent.DestroyWindow();
    // The host is a local object, so the pointer to it is cleared before the object goes away.
    SetDialogHost(nullptr);
    DestroyWindow(hall);
    DestroyWindow(stranger);
}
