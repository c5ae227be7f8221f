/*
 * Builds the game's main window and joins its panes to the rest of the game. An outer splitter
 * holds the table on the left and an inner splitter on the right, whose four rows are operations,
 * points, players and chat. Other code reaches the panes through small adapter members that look
 * the pane up again on each call and do nothing, or give an empty answer, without it. The table
 * state and options come from the host, which must be set before the window is created. Window
 * messages and menu commands then lead to the refresh, settings, quit and player-details steps.
 */
#include "game/CMainFrame.h"

#include <cstdio>

#include "framework/AppPaths.h"
#include "framework/CGameApp.h"
#include "framework/HallWindow.h"
#include "framework/SkinLibrary.h"
#include "framework/SoundResource.h"
#include "game/CChatView.h"
#include "game/CChatView2.h"
#include "game/CGameSettingsDlg.h"
#include "game/CGameState.h"
#include "game/COperateView.h"
#include "game/CPlayerInfoDlg.h"
#include "game/CPlayerView.h"
#include "game/CQuitRequestDlg.h"
#include "game/CTableView.h"
#include "game/CTableView2.h"
#include "game/PlayerDetails.h"
#include "game/QuitRequestRule.h"
#include "game/TableTestHooks.h"
#include "res/MainFrameRes.h"
#include "transport/Log.h"

namespace {

// One pointer for the whole program, not owned here. It is null until SetHost, so the frame's code
// tests it before each use.
IMainFrameHost* g_host = nullptr;

// The placeholder table pane's template.
constexpr UINT kTablePlaceholderTemplate = IDD_MAIN_TABLE_PLACEHOLDER;
constexpr char kPagesSection[] = "PAGES";
// Pixels left between the details popup's right edge and the player list.
constexpr int kPlayerInfoGap = 5;

// Takes over the new pane: the caller gets it back with a window, or gets null after it was
// deleted. The id must come from the splitter's IdFromRowCol, because a splitter finds its panes
// by child id.
template <class Pane>
Pane* MakePane(CWnd* splitter, int id, Pane* pane)
{
    // Only a starting size; the splitter's layout sets the real one.
    const RECT none = {0, 0, 10, 10};
    if (!pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, none, splitter, UINT(id))) {
        // A view that never got its window is not deleted by it.
        delete pane;
        return nullptr;
    }
    return pane;
}

// Gives an empty string without an app or without the key. A longer entry is cut to 511
// characters, as the buffer also holds the closing null.
std::string ReadPage(const char* key)
{
    CGameApp* app = GetGameApp();
    if (!app)
        return std::string();
    char value[512] = {};
    ::GetPrivateProfileStringA(kPagesSection, key, "", value, sizeof(value),
                               GetGameIniPath(app->GetGameCode()).c_str());
    return value;
}

}  // namespace

// CreatePanes picks the table view by this host, so a later call does not change a view already
// made. The frame's destructor still asks the host for the state, so the host must live that long
// or be replaced by null first.
void CMainFrame::SetHost(IMainFrameHost* host)
{
    g_host = host;
}

IMainFrameHost* CMainFrame::GetHost()
{
    return g_host;
}

CMainFrame::CMainFrame() = default;

// The surface is cleared only if it is still this frame's view; one set by somebody else stays.
CMainFrame::~CMainFrame()
{
    // The table state outlives the frame; its surface was the table view.
    if (CGameState* state = g_host ? g_host->GetGameState() : nullptr)
        if (m_gameTable && state->GetSurface() == static_cast<const ITableSurface*>(m_gameTable))
            state->SetSurface(nullptr);
}

// The bar is a member and exists from the start, so its window handle decides whether callers get
// it.
CDialogBar* CMainFrame::GetDialogBar()
{
    return m_bar.GetSafeHwnd() ? &m_bar : nullptr;
}

CGameTableView* CMainFrame::GetTableView()
{
    return m_table;
}

CGameChatView* CMainFrame::GetChatView()
{
    return m_chat;
}

CGamePlayerView* CMainFrame::GetPlayerView()
{
    return m_players;
}

// Without a table state only the framework's plain view can be made. CreatePanes then finds no
// CTableView in it, m_gameTable stays null, and the game's table getters return null.
CGameTableView* CMainFrame::MakeTableView()
{
    CGameState* state = g_host ? g_host->GetGameState() : nullptr;
    if (!state)
        return new CGameTableView(kTablePlaceholderTemplate);
    TableViewHosts hosts = g_host->GetTableViewHosts();
    // The table view is made before the points pane. It can hold this adapter all the same, since
    // the adapter reads m_points at each call and not now.
    hosts.pointsPane = &m_pointsTarget;
    return new CTableView(*state, hosts);
}

ILevelUpTableViewOps* CMainFrame::GetGameTableView()
{
    return m_gameTable;
}

ICardAreaOps* CMainFrame::GetCardArea()
{
    // The adapter itself lives as long as the frame; null here tells the caller that there is no
    // game table behind it.
    return m_gameTable ? &m_cardAreaOps : nullptr;
}

ISeatBoardOps* CMainFrame::GetSeatBoard()
{
    return m_gameTable ? &m_seatBoardOps : nullptr;
}

ILevelUpChatViewOps* CMainFrame::GetGameChatView()
{
    return m_chat ? &m_chatOps : nullptr;
}

ILevelUpPlayerViewOps* CMainFrame::GetGamePlayerView()
{
    return m_players ? &m_playerOps : nullptr;
}

void CMainFrame::CardAreaOps::SetReferenceCard(int card)
{
    if (CTableView* view = m_frame.m_gameTable)
        view->CardArea().SetReferenceCard(card);
}

void CMainFrame::CardAreaOps::SetSeatMark(const SeatMarkRecord& record)
{
    // The card area takes bytes with a length, so the typed record goes on with its own size.
    if (CTableView* view = m_frame.m_gameTable)
        view->CardArea().SetSeatMark(&record, sizeof record);
}

void CMainFrame::CardAreaOps::EndSeatTurn(const SeatMarkRecord& record)
{
    if (CTableView* view = m_frame.m_gameTable)
        view->CardArea().EndSeatTurn(&record, sizeof record);
}

void CMainFrame::SeatBoardOps::StartBankerClock()
{
    CTableView* view = m_frame.m_gameTable;
    CGameState* state = g_host ? g_host->GetGameState() : nullptr;
    if (!view || !state)
        return;
    view->SeatBoard().StartBankerClock(*state);
    // The clock can be started on a view without a window, but there is nothing to repaint then.
    if (view->GetSafeHwnd())
        view->Repaint();
}

void CMainFrame::ChatOps::AddStartedLine(const PlayerReadyRecord& record)
{
    if (CChatView* chat = m_frame.m_chat)
        chat->AddStartedLine(&record, sizeof record);
}

// The line is made from the table state and not from a record, so the state must already hold the
// round when this is called.
void CMainFrame::ChatOps::AddRoundLine()
{
    CGameState* state = g_host ? g_host->GetGameState() : nullptr;
    if (CChatView* chat = m_frame.m_chat; chat && state)
        chat->AddRoundLine(*state);
}

void CMainFrame::ChatOps::AddTrumpAndBankerLine()
{
    CGameState* state = g_host ? g_host->GetGameState() : nullptr;
    if (CChatView* chat = m_frame.m_chat; chat && state)
        chat->AddTrumpAndBankerLine(*state);
}

void CMainFrame::ChatOps::AddWatchPermissionLine(const WatchPermissionRecord& record)
{
    if (CChatView* chat = m_frame.m_chat)
        chat->AddWatchPermissionLine(&record, sizeof record);
}

void CMainFrame::PlayerOps::UpdateFromResult(const RoundResultRecord& record)
{
    if (CPlayerView* players = m_frame.m_players)
        players->UpdateFromResult(&record, sizeof record);
}

void CMainFrame::PlayerOps::ShowWatchRequest(int32_t userId)
{
    if (CPlayerView* players = m_frame.m_players)
        players->ShowWatchRequest(userId);
}

void CMainFrame::PlayerOps::CreateQuitRequestPopup(int32_t userId, const std::string& reason)
{
    // The length goes along with the characters, so the pane need not search for the end of the
    // text.
    if (CPlayerView* players = m_frame.m_players)
        players->CreateQuitRequestPopup(userId, reason.c_str(), reason.size());
}

bool CMainFrame::PointsTarget::HasCard(int card) const
{
    const CTableView2* points = m_frame.m_points;
    if (!points)
        return false;
    for (int i = 0; i < PointsPaneCards::kSlots; ++i) {
        const CardSlot& slot = points->Cards().Slot(i);
        // The card number counts only while the slot is present: a slot that still holds 12 but is
        // not present is no match for 12.
        if (slot.present && slot.card == card)
            return true;
    }
    return false;
}

// Takes the first slot without a card, in index order: with slots 0 to 2 filled and 3 free, the
// answer is slot 3's place. x and y are written only when the result is true, so callers must test
// it first.
bool CMainFrame::PointsTarget::FindFreePlace(int& x, int& y) const
{
    const CTableView2* points = m_frame.m_points;
    if (!points)
        return false;
    for (int i = 0; i < PointsPaneCards::kSlots; ++i) {
        const CardSlot& slot = points->Cards().Slot(i);
        if (!slot.present) {
            x = slot.x;
            y = slot.y;
            return true;
        }
    }
    return false;
}

void CMainFrame::PointsTarget::AddCapturedCard(int card)
{
    CTableView2* points = m_frame.m_points;
    if (!points)
        return;
    // The card goes in before the repaint below, so that the total is up to date when the table
    // view draws it.
    points->AddCapturedCard(card);
    // A pane too small for the total leaves it to the table view.
    if (points->IsTotalOnTable() && m_frame.m_gameTable)
        m_frame.m_gameTable->RepaintCapturedTotal();
}

int CMainFrame::PointsTarget::GetCapturedTotal() const
{
    // Without a points pane the total reads as 0, the same as when nothing was captured.
    return m_frame.m_points ? m_frame.m_points->GetCapturedTotal() : 0;
}

bool CMainFrame::PointsTarget::IsTotalOnTable() const
{
    return m_frame.m_points && m_frame.m_points->IsTotalOnTable();
}

void CMainFrame::PointsTarget::ClearCapturedPoints()
{
    if (CTableView2* points = m_frame.m_points)
        points->ClearCapturedPoints();
}

void CMainFrame::PointsTarget::AddRoundResult(const RoundResultRecord& record)
{
    if (CTableView2* points = m_frame.m_points)
        points->AddRoundResult(record);
}

void CMainFrame::PointsTarget::AddPlayerRow(const PlayerRecord& record)
{
    if (CTableView2* points = m_frame.m_points)
        points->AddPlayerRow(record);
}

void CMainFrame::PointsTarget::RemovePlayerRow(int32_t userId)
{
    if (CTableView2* points = m_frame.m_points)
        points->RemovePlayerRow(userId);
}

void CMainFrame::PointsTarget::ClearPlayers()
{
    if (CTableView2* points = m_frame.m_points)
        points->ClearPlayers();
}

void CMainFrame::PointsTarget::OnWaitingForTable()
{
    if (CTableView2* points = m_frame.m_points)
        points->OnWaitingForTable();
}

void CMainFrame::PointsTarget::RebuildPlayers(const void* movedTable, size_t size)
{
    if (CTableView2* points = m_frame.m_points)
        points->RebuildPlayers(movedTable, size);
}

// FALSE makes MFC give up creating the frame. The skin comes after the panes because ApplySkin
// passes over a pane whose pointer is still null.
BOOL CMainFrame::OnCreateClient(CREATESTRUCTA*, CCreateContext*)
{
    if (!CreatePanes()) {
        LogWrite("Main frame: a pane could not be made");
        return FALSE;
    }
    ApplySkin();
    return TRUE;
}

// The order matters: each splitter must have its window before its panes are made, and the panes
// must exist before they are linked to each other at the end. Any failure but that of the chat
// pane or the card images ends the work with FALSE.
BOOL CMainFrame::CreatePanes()
{
    const SIZE screen = LayoutScreenSize();
    const int screenWidth = screen.cx;
    const int screenHeight = screen.cy;
    // One row and two columns. A frame stretches the child with the id AFX_IDW_PANE_FIRST over the
    // client area that its bars leave free.
    if (!m_outer.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    m_table = MakePane(&m_outer, m_outer.IdFromRowCol(0, 0), MakeTableView());
    if (!m_table)
        return FALSE;
    // Both pointers name the same view: m_table serves the framework, m_gameTable the game's own
    // calls. The cast gives null for the plain view.
    m_gameTable = dynamic_cast<CTableView*>(m_table);
    // From here the state can reach the view; the destructor takes the link back.
    if (m_gameTable && g_host && g_host->GetGameState())
        g_host->GetGameState()->SetSurface(m_gameTable);
    // Column 1 gets no width of its own, since a splitter gives its last column what is left.
    m_outer.SetColumnInfo(0, TableWidth(screenWidth), 0);
    // The inner splitter is itself the pane of the outer one's column 1, so its id comes from the
    // outer splitter.
    if (!m_inner.CreateStatic(&m_outer, 4, 1, WS_CHILD | WS_VISIBLE, UINT(m_outer.IdFromRowCol(0, 1))))
        return FALSE;
    m_operate = MakePane(&m_inner, m_inner.IdFromRowCol(0, 0), new COperateView);
    m_points = MakePane(&m_inner, m_inner.IdFromRowCol(1, 0), new CTableView2);
    m_players = MakePane(&m_inner, m_inner.IdFromRowCol(2, 0), new CPlayerView);
    if (!m_operate || !m_points || !m_players)
        return FALSE;
    // The watch-permission item asks for the own hand's cards.
    m_players->SetHandCounter(
        [this] { return m_gameTable ? m_gameTable->CardArea().CountHandCards(kOwnPosition) : 0; });
    m_chat = MakePane(&m_inner, m_inner.IdFromRowCol(3, 0), new CChatView);
    // m_chatRow names whatever fills row 3. m_chat stays null if CChatView failed, so chat lines
    // are dropped and never sent to a pane of the other type.
    m_chatRow = m_chat;
    if (!m_chat) {
        LogWrite("Main frame: no chat pane; its stand-in takes the row");
        m_chatRow = MakePane(&m_inner, m_inner.IdFromRowCol(3, 0), new CChatView2);
        if (!m_chatRow)
            return FALSE;
    }
    m_inner.SetRowInfo(0, kOperateHeight, 0);
    m_inner.SetRowInfo(1, PointsHeight(screenHeight), 0);
    m_inner.SetRowInfo(2, GetPlayerPaneHeight(), 0);
    // The last row takes the remaining height, whatever is given here.
    m_inner.SetRowInfo(3, 0, 0);

    m_points->SetTableView(m_table);
    // The table view draws the captured total while the pane is too small for it.
    m_points->SetTotalOnTableHook([this](bool) {
        if (m_gameTable)
            m_gameTable->RepaintCapturedTotal();
    });
    m_points->SetGameState(g_host ? g_host->GetGameState() : nullptr);
    // The images belong to the frame and the pane gets only a pointer. If loading fails the pane
    // is simply not given any.
    if (m_pointCards.LoadLibraryImages(GetHallDir()))
        m_points->SetCardImages(&m_pointCards);
    return TRUE;
}

// May run again for a new skin. The old bitmaps are deleted first, because Attach needs an empty
// object, and the splitters get the new handles before they can paint again.
void CMainFrame::ApplySkin()
{
    CSkinLibrary& skin = CSkinLibrary::Instance();
    m_verticalBar.DeleteObject();
    m_horizontalBar.DeleteObject();
    if (HBITMAP vertical = skin.GetBitmapRes("SplitterVerBK"))
        m_verticalBar.Attach(vertical);
    if (HBITMAP horizontal = skin.GetBitmapRes("SplitterHorBK"))
        m_horizontalBar.Attach(horizontal);
    for (CFlatSplitterWnd* splitter : {&m_outer, &m_inner}) {
        splitter->SetStyle(2);
        // A bitmap the skin lacks goes on as a null handle, which also replaces the deleted one.
        splitter->SetBarBitmaps(HBITMAP(m_verticalBar.m_hObject), HBITMAP(m_horizontalBar.m_hObject));
        if (splitter->GetSafeHwnd())
            splitter->Invalidate();
    }
    if (m_gameTable)
        m_gameTable->LoadSkinResources();
    // Comes after the skin is loaded, since the table colour is a part of it.
    ApplySeatColours();
    if (m_operate)
        m_operate->LoadSkin();
    if (m_points && m_points->TabStrip().GetSafeHwnd())
        m_points->TabStrip().LoadSkinBackground();
}

void CMainFrame::ApplySeatColours()
{
    if (!m_gameTable || !g_host)
        return;
    // The banker's side in the user's colour, the others in the skin's table colour.
    const TableViewHosts hosts = g_host->GetTableViewHosts();
    const COLORREF table = hosts.app ? COLORREF(hosts.app->GetTableColour()) : CSeatBoard::kDefaultTableColour;
    m_gameTable->SeatBoard().SetColours(COLORREF(g_host->GetGameOptions().bankerColor), table);
    TableTestHooks::OnSeatColours(COLORREF(g_host->GetGameOptions().bankerColor));
}

int CMainFrame::AskQuitBox(const std::string& text, int type)
{
    // A box function set in m_quitBox answers in place of the modal box, with the same text, time
    // and type.
    if (m_quitBox)
        return m_quitBox(text, kQuitBoxSeconds, type);
    return ShowModalBox(text, kQuitBoxSeconds, type);
}

void CMainFrame::PlayQuitSound()
{
    PlaySoundResource(kQuitSound);
}

// The size of the whole primary screen, not of this window, so the first layout does not depend on
// how large the frame was opened.
SIZE CMainFrame::LayoutScreenSize() const
{
    return SIZE{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

int CMainFrame::LocalChair() const
{
    CGameApp* app = App();
    return app ? int(app->GetChairNo()) : -1;
}

// TRUE lets the player leave. With type bit 1 clear and a request still allowed, the quit dialog
// decides. Otherwise, with both bits clear, a question box decides. In the remaining cases the
// player is only told to keep playing, and the answer is FALSE.
BOOL CMainFrame::ConfirmQuit()
{
    CGameApp* app = App();
    const bool typeBit1 = app && app->Players().GetRoomTypeBit1();
    const bool optionBit14 = app && app->Players().GetRoomOptionBit14();
    CGameState* state = g_host ? g_host->GetGameState() : nullptr;
    const int chair = LocalChair();
    // Without a table state there is no count to read, so the limit itself is taken as the count.
    const int asked = state ? QuitRequestCount(state->Record(), chair) : kMaxQuitRequests;
    if (!typeBit1 && MayRequestQuit(asked)) {
        PlayQuitSound();
        // A function set in m_quitDialog decides alone; the dialog below is then not opened.
        if (m_quitDialog)
            return m_quitDialog() ? TRUE : FALSE;
        IQuitRequestOps* ops = g_host ? g_host->GetQuitRequestOps() : nullptr;
        // Without these operations the code goes on to the boxes below, which follow the option
        // bit.
        if (ops) {
            CQuitRequestDlg dialog(*ops, this);
            return dialog.DoModal() == IDOK ? TRUE : FALSE;
        }
        LogWrite("Main frame: no quit dialog; asking instead");
    }
    // Every result but IDCANCEL counts as consent to quit.
    if (!optionBit14 && !typeBit1)
        return AskQuitBox(kTextConfirmQuit, kQuestionBox) != IDCANCEL ? TRUE : FALSE;
    AskQuitBox(kTextKeepPlaying, kInformationBox);
    return FALSE;
}

LRESULT CMainFrame::OnRefreshAll()
{
    // The state is put right first, because the panes are told to refresh right after it.
    if (CGameState* state = g_host ? g_host->GetGameState() : nullptr)
        state->FixUpAfterRefresh();
    if (m_chat)
        m_chat->SendMessage(kEnteredMessage);
    if (m_operate)
        m_operate->SendMessage(kEnteredMessage);
    if (m_players)
        m_players->SendMessage(kEnteredMessage);
    if (m_table)
        m_table->SendMessage(kEnteredMessage);
    if (m_points) {
        CGameApp* app = App();
        // This message and the bar's are posted, so they are handled after this method has
        // returned; the sent ones above are finished before it goes on. Without an app the address
        // is empty.
        m_points->PostAddress(kEnteredMessage, app ? app->GetWindowAdvertUrl() : std::string());
    }
    if (m_bar.GetSafeHwnd())
        m_bar.PostMessage(kEnteredMessage);
    return 0;
}

void CMainFrame::OnGameSettings()
{
    if (!g_host)
        return;
    CGameSettingsDlg dialog(g_host->GetGameOptions(), this);
    if (dialog.DoModal() != IDOK)
        return;
    // Only OK gets here, so a cancelled dialog changes nothing. The host must have the options
    // before the next call, which reads the banker's colour back from it.
    g_host->SetGameOptions(dialog.GetOptions());
    ApplySeatColours();
    if (m_table)
        m_table->Invalidate();
    if (m_points)
        m_points->Repaint();
}

// Writes the watched name into the caller's record before showing it. The popup is made at the
// first call and used again later; m_playerInfo is set only after success, so a failed creation is
// tried anew next time.
void CMainFrame::ShowPlayerInfo(PlayerRecord& record)
{
    CGameApp* app = App();
    // The watched player's name has a field of its own; a player's stays empty
    // whatever the hall left in it.
    SetWatchedName(record, record.lookerOn && app ? app->Players().GetChairName(record.chair) : std::string());
    if (!m_playerInfo) {
        auto popup = std::make_unique<CPlayerInfoDlg>();
        if (!popup->CreatePopup(this, app ? app->GetHallWindow() : nullptr)) {
            LogWrite("Main frame: no player-details popup");
            return;
        }
        m_playerInfo = std::move(popup);
    }
    RECT tableRect{}, listRect{}, popupRect{};
    if (m_table)
        m_table->GetWindowRect(&tableRect);
    if (m_players)
        m_players->GetWindowRect(&listRect);
    m_playerInfo->GetWindowRect(&popupRect);
    const int width = popupRect.right - popupRect.left;
    const int height = popupRect.bottom - popupRect.top;
    // Puts the popup left of the player list and level with the table's top. With the list at x
    // 800 and a width of 300 its left edge is 800 - 5 - 300 = 495, and its right edge 795.
    m_playerInfo->MoveWindow(listRect.left - kPlayerInfoGap - width, tableRect.top, width, height);
    m_playerInfo->Fill(record);
    m_playerInfo->Invalidate();
    m_playerInfo->ShowWindow(SW_SHOW);
}

BOOL CMainFrame::OnCommand(WPARAM wp, LPARAM lp)
{
    CGameApp* app = App();
    // The low word is the command id; the high word, which tells a menu from an accelerator or
    // control, is not looked at.
    switch (LOWORD(wp)) {
    case kGamePageCommand: {
        char url[1024];
        // The format must take exactly one string. The text from ReadPage lives until the call
        // ends, and a result over 1023 characters is cut.
        std::snprintf(url, sizeof(url), kGamePageFormat, ReadPage("HomePage").c_str());
        if (app) {
            app->BeginWaitCursor();
            app->OpenUrl(url, false);
            app->EndWaitCursor();
        }
        return TRUE;
    }
    case kSettingsCommand:
        OnGameSettings();
        return TRUE;
    case kServiceCommand:
        if (app)
            app->OpenUrl(ReadPage("ServicePage"), false);
        return TRUE;
    case kQuitCommand:
        // Takes the same way as the window's close button. The frame may be gone when this
        // returns, so no member is used after it.
        SendMessage(WM_CLOSE);
        return TRUE;
    default:
        return CGameFrameWnd::OnCommand(wp, lp);
    }
}

// The return value says whether the message was handled; the answer to Windows goes into *result.
BOOL CMainFrame::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_CREATE: {
        // The base must create the frame and its panes first. It reports failure as -1, and then
        // no bar is made.
        CGameFrameWnd::OnWndMsg(msg, wp, lp, result);
        if (*result == -1)
            return TRUE;
        // A frame without its bar is not kept: -1 as the answer to WM_CREATE makes Windows destroy
        // the window.
        if (!m_bar.Create(this, kDialogBarTemplate, CBRS_TOP | CBRS_FLYBY | CBRS_TOOLTIPS, kDialogBarId)) {
            LogWrite("Main frame: no dialog bar");
            *result = -1;
        }
        return TRUE;
    }
    case kEnteredMessage:
        *result = OnRefreshAll();
        return TRUE;
    case kShowPlayerInfoMessage:
        // Only the record the frame sent itself.
        if (PlayerRecord* record = ExpectedPlayerDetails(wp))
            ShowPlayerInfo(*record);
        *result = 0;
        return TRUE;
    default:
        return CGameFrameWnd::OnWndMsg(msg, wp, lp, result);
    }
}
