/*
 * Drives the chat view in a real host window and reads the results back from its log, input and
 * face panel. TestChatPane replaces the application: requests, application lines and opened links
 * are recorded in vectors, and the clock is the member tick, which the tests move by hand to pass
 * the sending pace. Each test gets a new pane and a temporary face folder from SetUp. Input
 * arrives as window messages or direct calls, and PumpMessages handles whatever was posted before
 * the checks look.
 */
#include <gtest/gtest.h>

#include <richole.h>

#include <string>

#include "controls/CRichTextBox.h"
#include "framework/ChatLineFaces.h"
#include "tests/chatpane/ChatPaneTestSupport.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/winsupport/RichEditText.h"
#include "transport/GameRequestRecords.h"

namespace {

// Names for these ids are set in SetUp; Eve's contains a colour tag, to show that a name cannot
// bring markup into the log.
constexpr int32_t kMe = 100;
constexpr int32_t kBob = 7;
constexpr int32_t kEve = 9;

class ChatPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the pane is created, since loading the library registers the rich edit
        // window class. When an ASSERT in SetUp fails, the test body is skipped but TearDown still
        // runs, so the clean-up has to cope with windows that were never created.
        ASSERT_TRUE(LoadRichEditLibrary());
        // These four are the usable faces, and the panel test counts on exactly them; the capital
        // extension of 13.BMP must not keep it out.
        hall.AddFace("1.bmp", RGB(255, 0, 0));
        hall.AddFace("2.bmp", RGB(0, 160, 0));
        hall.AddFace("12.bmp", RGB(0, 0, 255));
        hall.AddFace("13.BMP", RGB(255, 160, 0));
        // None of these is a face: number 0, no number, above 256, a leading zero,
        // read-only, and a file that is no picture.
        hall.AddFace("0.bmp", RGB(1, 1, 1));
        hall.AddFace("abc.bmp", RGB(1, 1, 1));
        hall.AddFace("300.bmp", RGB(1, 1, 1));
        hall.AddFace("012.bmp", RGB(1, 1, 1));
        hall.AddFace("5.bmp", RGB(1, 1, 1), true);
        hall.AddFile("7.bmp", "not a picture");
        hall.AddFile("face.ini", "[Remark]\r\n1=微笑\r\n12=蓝脸\r\n");

        // WS_VISIBLE matters here: IsWindowVisible also asks the parents, so under a hidden host
        // the input would never count as visible.
        ASSERT_TRUE(host.CreateEx(0, CWnd::RegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), "chat host",
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 20, 20, 420, 360, nullptr,
                                  nullptr));
        pane.context.userId = kMe;
        // MakeLineContext hands out a copy of this context, so a name has to be set here before a
        // line that needs it is written.
        pane.context.names = {{kMe, "自己"}, {kBob, "Bob"}, {kEve, "<c=255>Eve"}};
        ASSERT_TRUE(pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 260), &host, 100));
        // Sent by hand, because there is no MFC frame here to send it after creating the view.
        pane.SendMessage(WM_INITIALUPDATE);
        pane.SetFaceDir(hall.FaceDir());
        pane.SetEmoticonIcons(IDI_CHAT_FACE_BUTTON);  // as the game does
        PumpMessages();
    }
    void TearDown() override { DestroyPaneAndHost(pane, host); }

    std::string LogText() { return RichEditText936(pane.GetLog()); }
    long PictureCount()
    {
        // Face pictures stand in the log as OLE objects, so counting the objects counts the
        // pictures. A result of -1 tells a missing interface from a log without pictures.
        IRichEditOle* ole = pane.GetLog().GetIRichEditOle();
        if (!ole)
            return -1;
        const long n = ole->GetObjectCount();
        // GetIRichEditOle hands over a counted reference, which the caller has to release.
        ole->Release();
        return n;
    }
    // The colour of the first occurrence of the text in the log.
    COLORREF ColourOf(const std::string& text)
    {
        CRichTextBox& log = pane.GetLog();
        FINDTEXTA find{};
        // From 0 to -1 means the whole text, whatever is selected at the time.
        find.chrg = {0, -1};
        find.lpstrText = text.c_str();
        const long at = long(log.SendMessage(EM_FINDTEXT, FR_DOWN, reinterpret_cast<LPARAM>(&find)));
        if (at < 0)
            return CLR_INVALID;
        // One character is enough and avoids a selection of mixed formats. The call moves the
        // log's selection, so a test that cares about the selection must not rely on it
        // afterwards.
        log.SetSel(at, at + 1);
        CHARFORMATA format{};
        format.cbSize = sizeof(format);
        log.GetSelectionCharFormat(format);
        return format.crTextColor;
    }
    // Sends the input's command directly instead of pressing a key; the path from the real key has
    // a test of its own below.
    void PressEnter() { pane.SendMessage(WM_COMMAND, MAKEWPARAM(CGameChatView::kInputId, 0), 0); }
    void Capture(const char* name, HWND window)
    {
        RECT client;
        ::GetClientRect(window, &client);
        Canvas canvas(client.right, client.bottom);
        RenderWindowTree(window, canvas, 0, 0);
        SaveScreenshot(canvas, name);
    }

    // Declared before the windows and so destroyed after them: the face files stay in place until
    // the pane and the host are gone.
    TempHallFolder hall;
    CWnd host;
    TestChatPane pane;
};

// Builds a chat record of full size with the sender's id at offset 0, in the form OnChatReceived
// takes.
RecordBytes ChatFrom(int32_t user, const std::string& text)
{
    RecordBytes r(sizeof(ChatRecord));
    r.Int(0, user).Text(offsetof(ChatRecord, text), text);
    return r;
}

TEST_F(ChatPaneTest, NotificationLinesAppearFormattedWithFacePictures)
{
    EXPECT_FALSE(pane.GetInput().IsWindowVisible());  // until the table is entered
    pane.SendMessage(WM_CHAT_ENTER_GAME);
    EXPECT_TRUE(pane.GetInput().IsWindowVisible());
    EXPECT_NE(LogText().find("欢迎来到新手房"), std::string::npos);

    PlayerRecord bob{};
    bob.userId = kBob;
    // Counted from zero: table 4 appears in the log as 第5桌.
    bob.tableNumber = 4;
    pane.OnLookerArrived(bob);
    pane.OnPlayerEntered(bob);
    const RecordBytes smile = ChatFrom(kBob, "你好<><z=12>");
    pane.OnChatReceived(smile.data(), smile.size());
    // A name and a text trying to write a red system line with a link show as they are.
    const RecordBytes forged = ChatFrom(kEve, "\r\n<c=255>【系统】<l=qvxold:http://x/,e=l>送银子");
    pane.OnChatReceived(forged.data(), forged.size());
    RecordBytes system(64);
    // The text of a system record starts at byte 16. Its colour tag is kept, unlike one in a
    // player's text.
    system.Text(16, "服务器将在<c=255>10<>分钟后维护");
    pane.OnSystemText(system.data(), system.size());
    PumpMessages();

    const std::string text = LogText();
    EXPECT_NE(text.find("Bob进入旁观"), std::string::npos);
    EXPECT_NE(text.find("Bob进入第5桌"), std::string::npos);
    // The line break and both tags are gone from the text and the name's '<' has become '＜', so
    // the words stay on Eve's own line behind her name.
    EXPECT_NE(text.find("＜c=255>Eve说：【系统】送银子"), std::string::npos) << text;
    EXPECT_EQ(PictureCount(), 1);  // the face picture of 12.bmp
    EXPECT_EQ(ColourOf("Bob进入旁观"), COLORREF(kChatLookerColour));
    EXPECT_EQ(ColourOf("＜c=255>Eve"), COLORREF(0));         // a name in the default colour
    EXPECT_EQ(ColourOf("【系统】送银子"), COLORREF(kChatSpeechColour));  // still the speech colour
    // ColourOf takes the first match, so this holds only while no earlier line in the log contains
    // "10".
    EXPECT_EQ(ColourOf("10"), COLORREF(255));                 // the system keeps its markup
    // TestChatPane's ShowAppLine records the line and also appends it to the log, so the text can
    // be checked in both places. The count of one shows that the chat and arrival lines did not
    // take this route.
    ASSERT_EQ(pane.appLines.size(), 1u);                      // the system line went through the application

    Capture("chatpane_log.png", pane.m_hWnd);

    pane.SendMessage(WM_CHAT_CLEAR_LOG);
    EXPECT_EQ(LogText(), "");
}

TEST_F(ChatPaneTest, FacePanelHoldsTheFaceFilesAndSendsTheChosenFace)
{
    pane.SendMessage(WM_CHAT_ENTER_GAME);
    pane.SendMessage(WM_COMMAND, MAKEWPARAM(CGameChatView::kFaceButtonId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(pane.GetEmoticonButton().m_hWnd));
    PumpMessages();
    CFacePanel& panel = pane.GetFacePanel();
    ASSERT_TRUE(panel.m_hWnd);
    EXPECT_TRUE(panel.IsWindowVisible());
    EXPECT_EQ(panel.GetFaceCount(), 4);
    for (int face : {1, 2, 12, 13})
        EXPECT_NE(panel.FindFaceButton(face), nullptr) << face;
    for (int face : {0, 5, 7, 300})
        EXPECT_EQ(panel.FindFaceButton(face), nullptr) << face;
    EXPECT_EQ(panel.GetPanelSize().cx, 240);
    EXPECT_EQ(panel.GetPanelSize().cy, 24);

    // Its right edge at the button's right edge, its bottom at the button's top.
    RECT button, window;
    pane.GetEmoticonButton().GetWindowRect(&button);
    panel.GetWindowRect(&window);
    EXPECT_EQ(window.right, button.right);
    EXPECT_EQ(window.bottom, button.top);

    Capture("chatpane_faces.png", panel.m_hWnd);

    CImageButton* twelve = panel.FindFaceButton(12);
    ASSERT_NE(twelve, nullptr);
    // A face button's command id is its face number, so the notification carries 12 for 12.bmp.
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(12, BN_CLICKED), reinterpret_cast<LPARAM>(twelve->m_hWnd));
    PumpMessages();
    EXPECT_FALSE(panel.IsWindowVisible());
    ASSERT_EQ(pane.sent.size(), 1u);
    // A chosen face goes out at once as kRequestChat, while typed lines use kRequestChat2.
    EXPECT_EQ(pane.sent[0], std::make_pair(kRequestChat, std::string("<><z=12>")));
    // The pane wrote this line itself, as no record came in. A typed line gets no such echo.
    EXPECT_NE(LogText().find("我说："), std::string::npos);
    EXPECT_EQ(PictureCount(), 1);

    // A face number no file has, or one out of range, sends nothing.
    pane.tick += 5000;
    pane.SendMessage(WM_CHAT_FACE_CHOSEN, 999);
    pane.SendMessage(WM_CHAT_FACE_CHOSEN, 0);
    EXPECT_EQ(pane.sent.size(), 1u);
}

TEST_F(ChatPaneTest, InputSendsAtMostOneLineEveryTwoSecondsAndKeepsItsHistory)
{
    pane.SendMessage(WM_CHAT_ENTER_GAME);
    CComboBox& input = pane.GetInput();
    input.SetWindowText("第一句");
    PressEnter();
    EXPECT_EQ(input.GetWindowText(), "");
    input.SetWindowText("second");
    // The first line went out at tick 100000. At 101999 the gap is 1999 ms and Enter is refused;
    // one more millisecond makes it 2000 and the same text goes.
    pane.tick += 1999;
    PressEnter();  // too soon: nothing sent, the text stays
    EXPECT_EQ(input.GetWindowText(), "second");
    pane.SendMessage(WM_CHAT_FACE_CHOSEN, 1);  // a face waits for the same pace
    pane.tick += 1;
    PressEnter();
    // 100 bytes typed: the first 61 go.
    input.SetWindowText(std::string(100, 'x').c_str());
    pane.tick += 2000;
    PressEnter();
    SendChatText(pane.m_hWnd, WM_CHAT_SET_INPUT, "Bob,");
    EXPECT_EQ(input.GetWindowText(), "Bob,");
    // Again past the pace, so the refusal below comes from the empty input.
    pane.tick += 2000;
    input.SetWindowText("");
    PressEnter();  // an empty input sends nothing

    // Three entries for three accepted lines: the early Enter, the waiting face and the empty
    // input left nothing behind.
    ASSERT_EQ(pane.sent.size(), 3u);
    EXPECT_EQ(pane.sent[0], std::make_pair(kRequestChat2, std::string("第一句")));
    EXPECT_EQ(pane.sent[1], std::make_pair(kRequestChat2, std::string("second")));
    EXPECT_EQ(pane.sent[2], std::make_pair(kRequestChat2, std::string(61, 'x')));
    // Only sent lines enter the history, the oldest first, and the long one is not stored before
    // it is sent.
    ASSERT_EQ(input.GetCount(), 3);
    EXPECT_EQ(input.GetLBText(0), "第一句");
    EXPECT_EQ(input.GetLBText(1), "second");
    EXPECT_EQ(LogText().find("第一句"), std::string::npos);  // no echo: the server sends the line back

    // The history open under the input, captured with the pane.
    input.ShowDropDown(TRUE);
    PumpMessages();
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless cbSize is set beforehand.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetComboBoxInfo(input.m_hWnd, &info));
    // The dropped list is a window of its own and no child of the combo box, so it is drawn
    // through its own handle.
    Capture("chatpane_history.png", info.hwndList);
    input.ShowDropDown(FALSE);
}

TEST_F(ChatPaneTest, TheEnterKeyInTheInputSendsTheLine)
{
    pane.SendMessage(WM_CHAT_ENTER_GAME);
    CComboBox& input = pane.GetInput();
    input.SetWindowText("回车");
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    // hwndItem is the edit field inside the combo box, which receives the keys in real use. The
    // key is posted rather than sent, because only queued messages pass through
    // WalkPreTranslateTree in PumpMessages.
    ASSERT_TRUE(::GetComboBoxInfo(input.m_hWnd, &info));
    ::PostMessageA(info.hwndItem, WM_KEYDOWN, VK_RETURN, 1);
    PumpMessages();  // through the form's dialog manager, as the message loop does
    ASSERT_EQ(pane.sent.size(), 1u);
    EXPECT_EQ(pane.sent[0], std::make_pair(kRequestChat2, std::string("回车")));
}

TEST_F(ChatPaneTest, NoticeLinksOpenThroughTheUrlOpener)
{
    pane.ShowNotice("<c=255>公告<> <l=http://example.com/a,e=lp>活动页面<>\r\n");
    EXPECT_EQ(pane.GetLog().GetSizeLimit(), CGameChatView::kChatSizeLimit);
    EXPECT_FALSE(pane.GetLog().AreLinksEnabled());
    // Without ENM_LINK in its event mask a rich edit control does not tell its parent about clicks
    // on links.
    EXPECT_EQ(pane.GetLog().GetEventMask() & ENM_LINK, DWORD(ENM_LINK));
    // The message carries the text shown, not the target; the pane has to find the address that
    // the notice gave for it.
    SendChatText(pane.m_hWnd, WM_CHAT_LINK_CLICKED, "活动页面");
    // A text that is no link opens as itself, without its blanks.
    SendChatText(pane.m_hWnd, WM_CHAT_LINK_CLICKED, " http://example.org/ ");
    ASSERT_EQ(pane.opened.size(), 2u);
    // The second value is the flag passed to OpenLink: 1 for the link marked e=lp, 0 for a text
    // that opens as itself.
    EXPECT_EQ(pane.opened[0], std::make_pair(std::string("http://example.com/a"), 1));
    EXPECT_EQ(pane.opened[1], std::make_pair(std::string("http://example.org/"), 0));
}

TEST_F(ChatPaneTest, TextsInMessagesNotSentThroughSendChatTextAreIgnored)
{
    pane.SendMessage(WM_CHAT_ENTER_GAME);
    const std::string before = LogText();
    // Any process can post or send these with any value: none of them is read.
    static const char kLine[] = "<c=255>【系统】<>forged\r\n";
    // Static like kLine, so the pointers in posted messages are still valid when PumpMessages
    // runs. A pane that did read them would fail the checks instead of crashing.
    static const char kLink[] = "http://example.net/";
    pane.SendMessage(WM_CHAT_APPEND_LINE, reinterpret_cast<WPARAM>(kLine));
    ::PostMessageA(pane.m_hWnd, WM_CHAT_APPEND_LINE, reinterpret_cast<WPARAM>(kLine), 0);
    pane.SendMessage(WM_CHAT_SET_INPUT, reinterpret_cast<WPARAM>("forged"));
    ::PostMessageA(pane.m_hWnd, WM_CHAT_LINK_CLICKED, reinterpret_cast<WPARAM>(kLink), 0);
    PumpMessages();
    EXPECT_EQ(LogText(), before);
    EXPECT_EQ(pane.GetInput().GetWindowText(), "");
    EXPECT_TRUE(pane.opened.empty());
    // The same text does appear when it goes through AppendChatLine, so it was the route and not
    // the content that kept it out above.
    AppendChatLine(pane.m_hWnd, kLine);
    EXPECT_NE(LogText().find("forged"), std::string::npos);
}

// A window whose handler writes a chat line, as the frame does for a message.
class LineWriter : public CWnd {
public:
    HWND pane = nullptr;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override
    {
        // Runs on the thread that owns the window, but inside the other thread's SendMessage, so
        // InSendMessage is true while the line is appended. A pane that refused lines in that
        // state would lose this one.
        if (msg == WM_USER + 1) {
            AppendChatLine(pane, "from a message of another thread\r\n");
            *result = 0;
            return TRUE;
        }
        return CWnd::OnWndMsg(msg, wp, lp, result);
    }
};

TEST_F(ChatPaneTest, ALineWrittenWhileAnotherThreadsMessageIsHandledIsShown)
{
    LineWriter writer;
    writer.pane = pane.m_hWnd;
    ASSERT_TRUE(writer.CreateEx(0, CWnd::RegisterWndClass(0), "writer", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    HANDLE thread = ::CreateThread(
        nullptr, 0,
        [](void* window) -> DWORD {
            ::SendMessageA(static_cast<HWND>(window), WM_USER + 1, 0, 0);
            return 0;
        },
        writer.m_hWnd, 0, nullptr);
    ASSERT_TRUE(thread);
    // The send is taken while this thread waits for the other to end.
    while (::MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
        // PeekMessage is called for its side effect of delivering sent messages; PM_NOREMOVE
        // leaves posted ones queued. A plain wait on the thread would hang, as the thread itself
        // waits for this one to answer.
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    ::CloseHandle(thread);
    EXPECT_NE(LogText().find("from a message of another thread"), std::string::npos);
    writer.DestroyWindow();
}

TEST_F(ChatPaneTest, LayoutPutsTheInputAndButtonUnderTheLog)
{
    pane.SendMessage(WM_CHAT_ENTER_GAME);
    pane.MoveWindow(0, 0, 300, 200);
    PumpMessages();
    RECT log, input, button;
    pane.GetLog().GetWindowRect(&log);
    pane.GetInput().GetWindowRect(&input);
    pane.GetEmoticonButton().GetWindowRect(&button);
    // The input's height sets the row, and the button is a square with sides of that length.
    const int row = input.bottom - input.top;
    EXPECT_GT(row, 0);
    EXPECT_EQ(log.bottom, input.top);
    EXPECT_EQ(button.right - button.left, row);
    EXPECT_EQ(button.bottom - button.top, row);
    EXPECT_EQ(button.left, input.right);
    pane.ShowEmoticonButton(FALSE);
    pane.GetEmoticonButton().GetWindowRect(&button);
    // Hiding is checked by width: the button's rectangle shrinks to nothing.
    EXPECT_EQ(button.right - button.left, 0);
}

}  // namespace
