/*
 * Runs the frame's life from WM_CREATE to WM_CLOSE out of one message switch. A stored enter
 * record posts step 2, which arms the notice timer and loads the portraits; step 3 then enters the
 * table and starts the keep-alive. Server events go from the posted pair to the notification
 * handler, whose route decides whether the disconnect path runs. Timers and finished downloads
 * come back as messages too, and m_closing, m_disconnected and m_placing keep their sequences from
 * being entered again. The pane accessors return null here, so their results are tested before
 * use.
 */
#include "framework/CGameFrameWnd.h"

#include <cstdio>
#include <cstring>

#include "framework/AccountEvents.h"
#include "framework/CGameApp.h"
#include "framework/CGameNotifyHandler.h"
#include "framework/CSkinSettings.h"
#include "framework/CTimedMsgBox.h"
#include "framework/CTimedMsgBoxLink.h"
#include "framework/CWaitingDlg.h"
#include "framework/HallMessages.h"
#include "framework/HallWindow.h"
#include "framework/NoticeDownload.h"
#include "framework/PageOpenThread.h"
#include "framework/SkinLibrary.h"
#include "framework/SkinMenuModel.h"
#include "transport/GameConnection.h"
#include "transport/Log.h"
#include "transport/ServerNotifyPoster.h"
#include "transport/WireFormat.h"

namespace {

constexpr int kSkinAttachFlags = 128;
constexpr int kSkinChangeFlag = 1;
constexpr int kLostBoxSeconds = 30;
constexpr int kLostBoxExtraHeight = 16;
constexpr int kQuitBoxSeconds = 5;
constexpr int kStartTimeoutBoxSeconds = 10;
constexpr int kBoxType = 65;
constexpr int kConfirmQuitType = 33;

}  // namespace

CGameFrameWnd::CGameFrameWnd() = default;

CGameFrameWnd::~CGameFrameWnd() = default;

CGameApp* CGameFrameWnd::App() const
{
    return GetGameApp();
}

CDialogBar* CGameFrameWnd::GetDialogBar()
{
    return nullptr;
}

CGameTableView* CGameFrameWnd::GetTableView()
{
    return nullptr;
}

CGameChatView* CGameFrameWnd::GetChatView()
{
    return nullptr;
}

CGamePlayerView* CGameFrameWnd::GetPlayerView()
{
    return nullptr;
}

CWnd* CGameFrameWnd::GetSafeBoxPane()
{
    return nullptr;
}

void CGameFrameWnd::OnHallGameData(const void*, size_t) {}

void CGameFrameWnd::ApplySkin() {}

BOOL CGameFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // The base runs first, so the title bit is cleared from whatever style it leaves behind.
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // The document never changes the title.
    cs.style &= ~FWS_ADDTOTITLE;
    return TRUE;
}

void CGameFrameWnd::ActivateFrame(int showCmd)
{
    if (::GetMenu(m_hWnd))
        ::SetMenu(m_hWnd, nullptr);
    CFrameWnd::ActivateFrame(showCmd);
}

BOOL CGameFrameWnd::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_CREATE:
        // When the base does not handle the message, Default supplies the result. A result of -1
        // makes window creation fail, so the skin and the hall timer are set up for a surviving
        // window alone.
        if (!CFrameWnd::OnWndMsg(msg, wp, lp, result))
            *result = Default();
        if (*result != -1)
            OnCreateFrame();
        return TRUE;
    case WM_DESTROY:
        // The timers are killed before the base sees the message, while m_hWnd still names the
        // window they belong to.
        OnDestroyFrame();
        return CFrameWnd::OnWndMsg(msg, wp, lp, result);
    case WM_COPYDATA:
        OnCopyData(wp, lp);
        *result = Default();
        return TRUE;
    case WM_TIMER:
        OnTimer(UINT_PTR(wp));
        *result = 0;
        return TRUE;
    case WM_SIZE:
        // The placement runs before the base handles the size. Its SetWindowPos can send another
        // WM_SIZE from inside this one, which m_placing stops from placing the frame again.
        if (wp == SIZE_MAXIMIZED)
            OnMaximisedSize();
        return CFrameWnd::OnWndMsg(msg, wp, lp, result);
    case WM_FRAME_ENTER_STEP2:
        OnEnterStep2();
        *result = 0;
        return TRUE;
    case WM_FRAME_ENTER_STEP3:
        OnEnterStep3();
        *result = 0;
        return TRUE;
    case WM_SERVER_NOTIFY:
        OnServerNotify(wp, lp);
        *result = 0;
        return TRUE;
    case WM_NOTICE_DOWNLOADED:
        OnNoticeDownloaded(wp);
        *result = 0;
        return TRUE;
    case WM_PAGE_OPENED:
        if (TakeOpenedPage(wp) && App())
            App()->ShowWaitingText(nullptr, FALSE);
        *result = 0;
        return TRUE;
    case WM_FRAME_OPEN_SKIN_MENU:
        // wParam may come from another program: its record is never read.
        OpenSkinMenu(0);
        *result = 0;
        return TRUE;
    case WM_FRAME_SKIN_CHOICE:
        OnSkinChoice(UINT(wp));
        *result = 0;
        return TRUE;
    default:
        return CFrameWnd::OnWndMsg(msg, wp, lp, result);
    }
}

void CGameFrameWnd::OnCreateFrame()
{
    CSkinLibrary::Instance().AttachMainWindow(m_hWnd, kSkinAttachFlags);
    m_hallTimer = SetTimer(kHallWatchTimer, kHallWatchMs);
}

void CGameFrameWnd::OnDestroyFrame()
{
    // Zeroed ids can no longer match in OnTimer, which ignores 0 for these timers. The skin timer
    // has no stored id and is killed by its constant.
    for (UINT_PTR* timer : {&m_hallTimer, &m_noticeTimer, &m_opponentTimer, &m_keepAliveTimerId}) {
        if (*timer)
            KillTimer(*timer);
        *timer = 0;
    }
    KillTimer(kSkinChangeTimer);
    // The threads still running keep their own share of their jobs.
    m_noticeJobs.clear();
}

// The hall, notice and opponent timers are matched by the id SetTimer returned, where 0 means not
// running; the others are matched by their constants in the switch.
void CGameFrameWnd::OnTimer(UINT_PTR id)
{
    CGameApp* app = App();
    if (id != 0 && id == m_hallTimer) {
        HWND hall = app ? app->GetHallWindow() : nullptr;
        // Checked once a second. The timer is killed before the quit message is posted, so a later
        // tick cannot post a second one. The program ends through WM_QUIT here, not through
        // OnClose.
        if (!hall || !::IsWindow(hall)) {
            LogWrite("Frame: the hall's window is gone; the program ends");
            KillTimer(m_hallTimer);
            m_hallTimer = 0;
            ::PostQuitMessage(0);
        }
        return;
    }
    if (id != 0 && id == m_noticeTimer) {
        StartNoticeDownload();
        return;
    }
    if (id != 0 && id == m_opponentTimer) {
        // Windows timers repeat until killed, so this makes it a single shot. m_tableLive is
        // judged now, when the three seconds are over, so a SetTableLive(0) in the meantime
        // cancels the close.
        KillTimer(m_opponentTimer);
        m_opponentTimer = 0;
        if (m_tableLive && app && app->m_pMainWnd)
            PostMessage(WM_CLOSE);
        return;
    }
    switch (id) {
    case kSkinChangeTimer:
        // Killed before the work starts: with its period of 1 it would otherwise fire again and
        // repeat the whole change.
        KillTimer(kSkinChangeTimer);
        ChangeSkin();
        break;
    case kKeepAliveTimer:
        if (CGameConnection* connection = app ? app->GetConnection() : nullptr) {
            connection->KeepAlive();
            LogWrite("Frame: keep-alive sent");
        }
        break;
    case kStartTimeoutTimer:
        OnStartTimeout();
        break;
    default:
        break;
    }
}

// The timer's id is the table view's own constant, so the frame kills the timer and then has the
// view disarm its side before the box goes up.
void CGameFrameWnd::OnStartTimeout()
{
    KillTimer(kStartTimeoutTimer);
    if (CGameTableView* table = GetTableView())
        table->DisarmStartTimeout();
    ModelessBoxRequest request;
    request.text = kTextStartTimeout;
    request.seconds = kStartTimeoutBoxSeconds;
    request.type = kBoxType;
    ShowModelessBox(request);
}

void CGameFrameWnd::OnCopyData(WPARAM wp, LPARAM lp)
{
    CGameApp* app = App();
    if (!app)
        return;
    uint32_t kind = 0;
    std::vector<uint8_t> plain;
    // kind and plain are used after an accepted check and not before. plain is the frame's own
    // buffer, so the handlers below do not depend on the sender's memory, which is valid during
    // WM_COPYDATA alone.
    const HallCopyDataCheck check = ReceiveHallCopyData(app->GetHallCipher(), HallCopyDataReceiver::kFrame,
                                                        app->GetLaunchLine().hallWindow, wp, lp, kind, plain);
    if (check != HallCopyDataCheck::kAccepted)
        return;
    LogWrite("Frame: hall record of kind %u, %u bytes", unsigned(kind), unsigned(plain.size()));
    switch (kind) {
    case kHallCopyDataEnterData:
        // Posted rather than called: the sender of WM_COPYDATA is blocked until this returns and
        // should not wait for portraits and the enter request.
        if (app->StoreEnterGameData(plain.data(), plain.size()))
            PostMessage(WM_FRAME_ENTER_STEP2);
        break;
    case kHallCopyDataLookerArrived: {
        PlayerRecord record = HallRecordFrom<PlayerRecord>(plain);
        TerminatePlayerTexts(record);
        // A negative answer means the user was not stored; the panes are then not told, so they
        // show nobody the player list lacks.
        if (StoreArrivedUser(app->Players(), record) < 0)
            break;
        if (CGamePlayerView* players = GetPlayerView())
            players->OnLookerArrived(record);
        if (CGameChatView* chat = GetChatView())
            chat->OnLookerArrived(record);
        break;
    }
    case kHallCopyDataQuitNotice: {
        const HallQuitNotice notice = HallRecordFrom<HallQuitNotice>(plain);
        HallQuitContext context;
        context.tableLive = m_tableLive != 0;
        context.tableNumber = app->GetTableNo();
        context.hallWindow = app->GetLaunchLine().hallWindow;
        context.lookerOn = app->GetLookerFlag() != 0;
        // The verdict rests on the table's state and number, the hall window and the looker flag
        // gathered above. A notice that is not accepted changes nothing.
        const HallQuitDecision decision = JudgeHallQuitNotice(notice, context);
        if (!decision.accepted)
            break;
        LogWrite("Frame: user %d of chair %d quit the hall%s", int(decision.userId), int(decision.chair),
                 decision.standUp ? "; standing up" : "");
        // The user and chair come from the decision, not from the application. Without standUp, or
        // without a connection, the table is still reset and the opponent's quit still handled.
        if (decision.standUp)
            if (CGameConnection* connection = app->GetConnection())
                connection->StandUp(decision.userId, decision.chair);
        if (CGameTableView* table = GetTableView())
            table->ResetTable();
        OnOpponentQuit(notice);
        break;
    }
    case kHallCopyDataPlayerDetails: {
        PlayerRecord record = HallRecordFrom<PlayerRecord>(plain);
        TerminatePlayerTexts(record);
        SendPlayerDetailsToSelf(m_hWnd, record);
        break;
    }
    case kHallCopyDataGameData:
        OnHallGameData(plain.data(), plain.size());
        break;
    default:
        break;
    }
}

void CGameFrameWnd::OnEnterStep2()
{
    CGameApp* app = App();
    if (!app)
        return;
    // Step 2 can run again when another enter record is stored, so the old timer goes first. A
    // period of 0 leaves the notice timer off.
    if (m_noticeTimer)
        KillTimer(m_noticeTimer);
    m_noticeTimer = 0;
    const uint32_t period = NoticeRefreshPeriodMs(app->Players().RoomBlock().noticeRefreshSeconds);
    if (period > 0)
        m_noticeTimer = SetTimer(kNoticeTimer, period);
    app->LoadChairPortraits();
    // Another post, so the frame returns to its message loop before step 3 makes the enter
    // request.
    PostMessage(WM_FRAME_ENTER_STEP3);
}

void CGameFrameWnd::OnEnterStep3()
{
    CGameApp* app = App();
    CGameConnection* connection = app ? app->GetConnection() : nullptr;
    if (!connection)
        return;
    std::string text;
    if (connection->EnterGame(text)) {
        LogWrite("Frame: the table is entered");
        // SendMessage returns after the message has been handled, so its handler is done before
        // OnEnteredTable runs; the keep-alive starts last, on a table already entered.
        SendMessage(WM_FRAME_ENTERED_TABLE);
        OnEnteredTable();
        StartKeepAlive();
        return;
    }
    LogWrite("Frame: the table is not entered: %s", text.c_str());
    // The reason stays up for the three seconds of the Sleep that follows. The frame's thread
    // handles no messages during that time, and then the close is posted.
    app->ShowWaitingText(text.c_str(), TRUE);
    ::Sleep(kEnterFailureMs);
    PostMessage(WM_CLOSE);
}

void CGameFrameWnd::SetKeepAlive(int seconds)
{
    // A running timer is replaced, never doubled. The id is cleared even when the new period is 0,
    // which is how the keep-alive is switched off.
    if (m_keepAliveTimerId)
        KillTimer(kKeepAliveTimer);
    m_keepAliveTimerId = 0;
    const uint32_t period = NoticeRefreshPeriodMs(seconds);
    if (period > 0)
        m_keepAliveTimerId = SetTimer(kKeepAliveTimer, period);
}

void CGameFrameWnd::StartKeepAlive()
{
    // The period is read here, so a SetKeepAlivePeriod after the start has no effect until the
    // keep-alive is started again.
    SetKeepAlive(m_keepAlivePeriod);
}

void CGameFrameWnd::OnServerNotify(WPARAM wp, LPARAM lp)
{
    m_lastEventTick = ::GetTickCount();
    MessageContext* context = nullptr;
    MessageRecord* record = nullptr;
    // Only the pairs the program posted itself; anything else is not touched.
    if (!TakeServerNotify(wp, uintptr_t(lp), context, record))
        return;
    // From here the frame owns both objects, and they are freed on return unless they were moved
    // into the handler.
    MessageContextPtr ownedContext(context);
    MessageRecordPtr ownedRecord(record);
    CGameApp* app = App();
    CGameConnection* connection = app ? app->GetConnection() : nullptr;
    // With no connection the token is 0. The fallback below may read the two pointers because the
    // moves happen in the other branch alone. Comparing tokens keeps a late event of an earlier
    // connection from ending the present one: a close with token 7 while the connection holds 8
    // stays kDropped.
    const int32_t token = connection ? connection->GetToken() : 0;
    ServerEventRoute route = ServerEventRoute::kDropped;
    if (CGameNotifyHandler* handler = app ? app->GetNotifyHandler() : nullptr) {
        route = handler->HandleServerEvent(std::move(ownedContext), std::move(ownedRecord), token);
    } else if (ownedContext->token == token &&
               (ownedRecord->code == kNotifyClosed || ownedRecord->code == kNotifyError)) {
        route = ServerEventRoute::kDisconnected;
    }
    if (route == ServerEventRoute::kDisconnected)
        OnDisconnected();
}

void CGameFrameWnd::OnDisconnected()
{
    CGameApp* app = App();
    if (!app || m_disconnected)
        return;
    // Set before anything else and not cleared again, so further close or error events bring up no
    // second box. OnClose reads it too and then skips the leave request.
    m_disconnected = true;
    // Read before the connection is closed and the table reset, because the choice of text below
    // depends on whether a game was running at the moment of the loss.
    const int playing = app->IsGamePlaying();
    app->SetWasPlaying(playing);
    app->CloseConnection();
    if (CGameTableView* table = GetTableView())
        table->ResetTable();
    ModelessBoxRequest request;
    request.seconds = kLostBoxSeconds;
    request.type = kBoxType;
    // A seated player in a running game is told the room and place to return to; a looker-on, or a
    // player with no game running, gets the short text.
    if (playing && !app->GetLookerFlag()) {
        const std::string room = app->Players().GetRoomName();
        const std::string place = app->Players().GetPlaceName();
        char text[512];
        // The format takes the room first and the place second. snprintf cuts the text at 511
        // bytes plus the terminator, so long names cannot overrun the buffer.
        std::snprintf(text, sizeof(text), kTextLostInGame, room.c_str(), place.c_str());
        request.text = text;
        request.extraHeight = kLostBoxExtraHeight;
    } else {
        request.text = kTextLost;
    }
    LogWrite("Frame: connection lost: %s", request.text.c_str());
    ShowModelessBox(request);
}

void CGameFrameWnd::ShowModelessBox(const ModelessBoxRequest& request)
{
    CGameApp* app = App();
    if (!app || !app->m_pMainWnd)
        return;
    // The box outlives this call, so it is made on the heap. It is deleted here when it could not
    // be created; after a success this function no longer touches it.
    auto* box = new CTimedMsgBoxLink(app->m_pMainWnd);
    box->SetText(request.text);
    box->SetButtonTexts(request.okText, request.cancelText);
    box->SetTimeout(request.seconds);
    box->SetType(request.type);
    box->SetExtraHeight(request.extraHeight);
    if (!request.url.empty())
        box->SetUrl(request.url, request.signUrl);
    if (!box->CreateAndShow())
        delete box;
}

// DoModal runs its own message loop, so timers, server events and WM_CLOSE can reach the frame
// before this returns. Callers must allow for state that changes meanwhile.
int CGameFrameWnd::ShowModalBox(const std::string& text, int seconds, int type)
{
    CTimedMsgBox box(IDD_TIMED_MSGBOX, this);
    box.SetText(text);
    box.SetTimeout(seconds);
    box.SetType(type);
    return int(box.DoModal());
}

void CGameFrameWnd::OnOpponentQuit(const HallQuitNotice& record)
{
    CGameApp* app = App();
    if (!app)
        return;
    const std::string text = OpponentQuitText(app->Players(), record.chair);
    app->ShowWaitingTextFor(text.c_str(), kOpponentQuitSeconds);
    // A second quit within the three seconds starts the wait afresh. When it ends, OnTimer closes
    // the frame if the table is still live.
    if (m_opponentTimer)
        KillTimer(m_opponentTimer);
    m_opponentTimer = SetTimer(kOpponentQuitTimer, kOpponentQuitMs);
}

BOOL CGameFrameWnd::ConfirmQuit()
{
    CGameApp* app = App();
    // This room option forbids leaving: the box merely informs, its answer is ignored and the
    // result is FALSE.
    if (app && (app->GetLaunchLine().roomOptions & kRoomOptionNoLeaveInGame) != 0) {
        ShowModalBox(kTextKeepPlaying, kQuitBoxSeconds, 0);
        return FALSE;
    }
    // Any answer other than IDCANCEL counts as consent, whichever way the box ended.
    return ShowModalBox(kTextConfirmQuit, kQuitBoxSeconds, kConfirmQuitType) != IDCANCEL;
}

void CGameFrameWnd::OnClose()
{
    CGameApp* app = App();
    // A WM_CLOSE that comes while a box of the sequence is up waits for its answer.
    if (m_closing)
        return;
    // Both refusals below must clear this flag, or the frame could never be closed afterwards.
    // Once the close goes through it stays set.
    m_closing = true;
    // After a lost connection this is null, so neither the question nor the leave request comes up
    // and the frame goes straight to closing.
    CGameConnection* connection = app && !m_disconnected ? app->GetConnection() : nullptr;
    if (app && connection) {
        // Both values are taken before ConfirmQuit runs its message loop, so the request names the
        // seat held when the closing began.
        const int32_t userId = app->GetUserId();
        const int32_t chair = app->GetChairNo();
        // ConfirmQuit stands last because it shows a box; a looker-on or a table with no running
        // game is not asked.
        if (!app->GetLookerFlag() && connection->IsGameRunning() && !ConfirmQuit()) {
            LogWrite("Frame: stays; the game runs");
            m_closing = false;
            return;
        }
        if ((app->GetRoomType() & kRoomTypeBit6) != 0) {
            std::string text;
            // True means refused, with the reason in text, unlike EnterGame, where true is
            // success.
            if (connection->LeaveGame(text, userId, chair)) {
                LogWrite("Frame: leave refused: %s", text.c_str());
                ShowModalBox(text, kQuitBoxSeconds, 0);
                m_closing = false;
                return;
            }
        } else {
            // Rooms without this bit get a stand-up with no answer checked, so it cannot hold up
            // the close.
            connection->StandUp(userId, chair);
        }
    }
    LogWrite("Frame: closing");
    if (app) {
        // The hall is given the frame's handle before the base closes the window, and the
        // communication thread stops after the leave or stand-up request has been made.
        app->NotifyHall(m_hWnd);
        app->StopCommThread();
    }
    CFrameWnd::OnClose();
}

int CGameFrameWnd::GetPlayerPaneHeight()
{
    CGameApp* app = App();
    if (!app)
        return 0;
    const bool small = app->IsSmallScreen() != FALSE;
    // With random seating a player gets the height of a single chair: 16 + 56 = 72 on a small
    // screen, 32 + 72 = 104 otherwise. A looker-on gets the full height below.
    if (!app->GetLookerFlag() && (app->GetRoomType() & kRoomTypeRandomSeating) != 0)
        return small ? 72 : 104;
    int chairs = app->GetChairCount();
    if (chairs > 4)
        chairs = 4;
    if (chairs < 0)
        chairs = 0;
    // The chair count is held to 0..4. Four chairs give 16 * 4 + 56 = 120 on a small screen and 32
    // * 4 + 72 = 200 otherwise; six chairs give the same as four.
    return small ? 16 * chairs + 56 : 32 * chairs + 72;
}

void CGameFrameWnd::PostHallNotice(int32_t value)
{
    CGameApp* app = App();
    if (app)
        PostToHallWindow(app->GetHallWindow(), kMsgHallGameNotice, reinterpret_cast<WPARAM>(m_hWnd), LPARAM(value));
}

void CGameFrameWnd::StartNoticeDownload()
{
    CGameApp* app = App();
    if (!app)
        return;
    // One download at a time: a slow server never piles up threads.
    for (const NoticeJobPtr& job : m_noticeJobs)
        if (!job->finished)
            return;
    NoticeJobPtr job = MakeNoticeJob(m_hWnd, app->Players().RoomBlock(), app->GetGameId());
    if (!job)
        return;
    // Listed before the thread starts, because OnNoticeDownloaded accepts just the addresses it
    // finds in this list.
    m_noticeJobs.push_back(job);
    if (!::StartNoticeDownload(job))
        LogWrite("Frame: the notice thread did not start");
}

void CGameFrameWnd::OnNoticeDownloaded(WPARAM wp)
{
    // The job is looked up by its address among the frame's own, never read first.
    for (size_t i = 0; i < m_noticeJobs.size(); ++i) {
        if (reinterpret_cast<WPARAM>(m_noticeJobs[i].get()) != wp)
            continue;
        // This copy shares ownership, so the job survives the erase below while its text is taken.
        NoticeJobPtr job = m_noticeJobs[i];
        // A message naming a job that is still running leaves it in the list for its real
        // completion.
        if (!job->finished)
            return;
        m_noticeJobs.erase(m_noticeJobs.begin() + std::ptrdiff_t(i));
        std::string text;
        if (TakeNoticeText(*job, text)) {
            LogWrite("Frame: notice of %u bytes shown", unsigned(text.size()));
            if (CGameChatView* chat = GetChatView())
                chat->ShowNotice(text.c_str());
        }
        return;
    }
}

void CGameFrameWnd::OpenSkinMenu(int yOffset)
{
    CGameApp* app = App();
    CSkinSettings* skin = app ? app->GetSkinSettings() : nullptr;
    if (!skin)
        return;
    RECT frame = {};
    GetWindowRect(&frame);
    const int screen = ::GetSystemMetrics(SM_CXSCREEN);
    // The menu's right edge stays on the screen: a frame reaching to 1300 on a screen 1280 wide
    // gives 1280.
    const int x = frame.right < screen ? frame.right : screen;
    const int y = frame.top + yOffset;
    CWnd* owner = reinterpret_cast<CWnd*>(GetDialogBar());
    const UINT id = skin->TrackSkinMenu(x, y, owner ? owner : this);
    // 0 means nothing was chosen. The choice is posted, so it is handled after this call has
    // returned.
    if (id > 0)
        PostMessage(WM_FRAME_SKIN_CHOICE, id);
}

void CGameFrameWnd::OnSkinChoice(UINT id)
{
    CGameApp* app = App();
    CSkinSettings* skin = app ? app->GetSkinSettings() : nullptr;
    if (!app || !skin)
        return;
    app->BeginWaitCursor();
    if (id == kSkinMenuMoreId) {
        const std::string url = app->GetSkinDownloadUrl();
        if (!url.empty())
            app->OpenUrl(url, false);
    } else if (id >= kSkinMenuFirstId && id < kSkinMenuFirstId + 64) {
        // The first id gives index 0, and the 64 ids accepted above give 0 to 63.
        const std::string path = skin->GetSkinPathAt(int(id - kSkinMenuFirstId));
        // An empty path takes the same way out as a missing file. A directory or the skin already
        // in use is passed over as well.
        const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !skin->IsCurrent(path)) {
            // The change itself waits for the timer, so the frame is minimised while the skin is
            // replaced. ChangeSkin picks up the pending path and restores the window.
            ShowWindow(SW_MINIMIZE);
            skin->SetPendingPath(path);
            SetTimer(kSkinChangeTimer, 1);
        }
    }
    app->EndWaitCursor();
}

void CGameFrameWnd::ChangeSkin()
{
    CGameApp* app = App();
    CSkinSettings* skin = app ? app->GetSkinSettings() : nullptr;
    if (skin && !skin->GetPendingPath().empty()) {
        const std::string path = skin->GetPendingPath();
        skin->SetPath(path);
        if (HWND waiting = app->GetWaitingWindow()) {
            // The block is freed here when the send answers 0 and the waiting window no longer
            // exists; in the other cases it is left to that window.
            char* block = NewSkinPathBlock(path);
            if (!::SendMessageA(waiting, WM_WAITING_SKIN_PATH, reinterpret_cast<WPARAM>(block), 0) && !::IsWindow(waiting))
                FreeSkinPathBlock(block);
        }
        CSkinLibrary::Instance().ChangeSkin(path.c_str(), kSkinChangeFlag);
        // Comes after the library's change, so a derived frame applies its part on top of the new
        // skin.
        ApplySkin();
        LogWrite("Frame: skin changed to %s", path.c_str());
    }
    // Runs even with no pending path, so the frame does not stay minimised.
    ShowWindow(SW_RESTORE);
    RECT client = {};
    GetClientRect(&client);
    // Sent by hand with the present client size, so the layout is done again under the new skin
    // even if the restore brought no size change.
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

void CGameFrameWnd::OnMaximisedSize()
{
    // The low byte of GetVersion is the major Windows version; up to 5 the system's own placement
    // is kept.
    if (m_placing || LOBYTE(LOWORD(::GetVersion())) <= 5)
        return;
    RECT work = {};
    if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
        return;
    const int bx = ::GetSystemMetrics(SM_CXFRAME);
    const int by = ::GetSystemMetrics(SM_CYFRAME);
    m_placing = true;
    // The window grows by its frame on all sides, which puts the border outside the work area.
    // With a work area of 1920 by 1040 at 0,0 and a frame of 8, it goes to -8,-8 with 1936 by
    // 1056.
    SetWindowPos(CWnd::FromHandle(HWND_NOTOPMOST), work.left - bx, work.top - by, work.right - work.left + 2 * bx,
                 work.bottom - work.top + 2 * by, SWP_NOACTIVATE);
    m_placing = false;
}
