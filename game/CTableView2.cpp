/*
 * Runs a tabbed pane whose captured-card picture, record list and web page share the space under
 * the strip. Game events change the card and record models first; the picture is then drawn again
 * from the card model through a back buffer, and the list is refilled from the record model.
 * Addresses reach the window as posted heap copies, are claimed back in the message handler and go
 * through a URL opener before the web pane loads them. Children that could not be created leave an
 * empty handle or pointer, which the other methods test before use.
 */
#include "game/CTableView2.h"

#include <cstdio>
#include <cstring>

#include "framework/AppPaths.h"
#include "framework/CGameApp.h"
#include "framework/CGameTableView.h"
#include "framework/SkinLibrary.h"
#include "framework/UrlShell.h"
#include "game/CGameState.h"
#include "game/CardAreaImages.h"
#include "game/CardAreaPainter.h"
#include "game/GameCards.h"
#include "game/TableTestHooks.h"
#include "platform/CDC.h"
#include "transport/Log.h"

namespace {

constexpr int kCardWidth = 71;
constexpr int kCardHeight = 96;
constexpr int kRegularFontHeight = 16;
constexpr int kBoldFontHeight = 20;
constexpr uint32_t kPointsTabData = 4;
constexpr uint32_t kRecordTabData = 5;
constexpr int kHandColumnWidth = 75;

// Starts from the stock GUI font, so face and character set follow the system and only size and
// weight differ.
void MakeFont(CFont& font, int height, int weight)
{
    LOGFONTA logFont{};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(logFont), &logFont);
    // A negative height asks GDI for the character height; a positive one would count the internal
    // leading as well and give smaller letters.
    logFont.lfHeight = -height;
    logFont.lfWidth = 0;
    logFont.lfWeight = weight;
    font.CreateFontIndirect(&logFont);
}

}  // namespace

CTableView2::CTableView2() : CGameFormView(kTemplateId) {}

CTableView2::~CTableView2()
{
    // Addresses still in the queue when the pane goes.
    for (char* text : m_posted)
        delete[] text;
}

// Gives 0 until the strip has a window, so the layout then hands the whole pane to the cards.
int CTableView2::StripHeight() const
{
    if (!m_tabs.GetSafeHwnd())
        return 0;
    RECT r{};
    ::GetWindowRect(m_tabs.GetSafeHwnd(), &r);
    return r.bottom - r.top;
}

void CTableView2::OnInitialUpdate()
{
    CGameFormView::OnInitialUpdate();
    MakeFont(m_regularFont, kRegularFontHeight, FW_NORMAL);
    MakeFont(m_boldFont, kBoldFontHeight, FW_BOLD);

    m_web = std::make_unique<CGameHtmlPane>();
    m_web->SetUrlOpener(&GetApplicationUrlOpener());
    // The web pane is dropped again when it cannot be created, so a non-null m_web means a usable
    // pane. It starts hidden and is shown by OnTabChanged.
    if (m_web->CreateFromStatic(kWebPaneId, this)) {
        m_web->EnableFilter(TRUE);
        m_web->SetAllowListFile(GetAdvertDomainFile());
        m_web->ShowWindow(SW_HIDE);
    } else {
        LogWrite("Points pane: no web pane");
        m_web.reset();
    }

    // The strip's own height is kept; the width follows the pane.
    RECT stripRect{0, 0, 200, 22};
    // The template's placeholder gives the strip its place. Its rectangle is turned into client
    // coordinates one corner at a time, and it is destroyed first because the real strip takes
    // over the same control id.
    if (HWND placeholder = ::GetDlgItem(m_hWnd, int(kTabStripId))) {
        ::GetWindowRect(placeholder, &stripRect);
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&stripRect.left));
        ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&stripRect.right));
        ::DestroyWindow(placeholder);
    }
    if (m_tabs.Create(WS_CHILD | WS_VISIBLE | kTabStyleTop | kTabStyleAutoHideButtons, stripRect, this, kTabStripId)) {
        m_tabs.InsertItem(kPointsTab, "闲家分", kPointsTabData);
        m_tabs.InsertItem(kRecordTab, "战绩榜", kRecordTabData);
        m_tabs.SetCurSel(kPointsTab);
    } else {
        LogWrite("Points pane: no tab strip");
    }

    RECT listRect{0, stripRect.bottom, 100, 100};
    // Created without WS_VISIBLE: the points tab is selected at the start, and the list would
    // cover the cards.
    if (m_list.Create(WS_CHILD | LVS_REPORT | LVS_NOSORTHEADER | WS_HSCROLL | WS_VSCROLL, listRect, this, kListId)) {
        m_list.AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        m_list.SetBkColor(kListColour);
        m_list.SetTextBkColor(kListColour);
        m_list.SetColumnSpec(kColumnSpec);
        FillList();
    } else {
        LogWrite("Points pane: no record list");
    }
}

bool CTableView2::OnSize(UINT type, int cx, int cy)
{
    if (!CGameFormView::OnSize(type, cx, cy))
        return false;
    LayoutChildren(cx, cy);
    return true;
}

// Gives the strip its own height and the rest to the web pane and the list, which share one
// rectangle; OnTabChanged decides which of them is visible. The row height comes last because it
// depends on the new size.
void CTableView2::LayoutChildren(int cx, int cy)
{
    const int strip = StripHeight();
    if (m_tabs.GetSafeHwnd())
        m_tabs.MoveWindow(0, 0, cx, strip);
    m_cards.Layout(cx, strip);
    const bool tooSmall = PointsPaneCards::IsTooSmall(cx, cy);
    // The hook is called here only when the state flips; while the pane stays too small, OnDraw
    // repeats the call at each paint.
    if (tooSmall != m_totalOnTableShown) {
        m_totalOnTableShown = tooSmall;
        if (m_totalOnTable)
            m_totalOnTable(tooSmall);
    }
    // Clamped at 0 for a pane lower than its strip: with cy 15 and a strip of 22 the height is 0,
    // not -7.
    const int below = cy > strip ? cy - strip : 0;
    if (m_web)
        m_web->MoveWindow(0, strip, cx, below);
    if (m_list.GetSafeHwnd())
        m_list.MoveWindow(0, strip, cx, below);
    SetRowHeight();
    Repaint();
}

// Works from the stored client size and the column count, so it has to run again after either
// changes. An unchanged height returns early and leaves the list's images alone.
void CTableView2::SetRowHeight()
{
    if (!m_list.GetSafeHwnd() || m_clientHeight <= 0)
        return;
    const int height = PointsPaneRecord::RowHeight(m_clientWidth, m_clientHeight, StripHeight(), m_record.ColumnCount());
    if (height == m_rowHeight)
        return;
    // A small image list of that height sets the list's row height.
    m_list.SetImageList(nullptr, LVSIL_SMALL);
    // Deleted only after the list has let go of it, or the control would keep a handle to a
    // destroyed image list.
    m_rowImages.DeleteImageList();
    if (m_rowImages.Create(1, height, ILC_COLOR, 1, 1))
        m_list.SetImageList(&m_rowImages, LVSIL_SMALL);
    m_rowHeight = height;
}

void CTableView2::OnDraw(CDC* dc)
{
    RECT client{};
    GetClientRect(&client);
    const int w = client.right, h = client.bottom;
    if (w <= 0 || h <= 0)
        return;
    // The buffer is rebuilt only when the client size changes. The DC goes before the bitmap,
    // since GDI does not delete a bitmap that is still selected into a DC.
    if (!m_backDC.GetSafeHdc() || m_backWidth != w || m_backHeight != h) {
        m_backDC.DeleteDC();
        m_backBitmap.DeleteObject();
        m_backDC.CreateCompatibleDC(dc);
        m_backBitmap.CreateCompatibleBitmap(dc, w, h);
        m_backDC.SelectObject(&m_backBitmap);
        m_backWidth = w;
        m_backHeight = h;
    }
    if (m_table)
        m_table->DrawBackground(&m_backDC, client);
    else
        m_backDC.FillSolidRect(&client, RGB(0, 64, 0));
    if (m_images) {
        std::vector<CardDrawItem> items;
        for (int i = 0; i < PointsPaneCards::kSlots; ++i) {
            const CardSlot& slot = m_cards.Slot(i);
            const int face = FaceIndexOf(slot.card);
            // Empty slots and cards without a face index are left out, so no negative index
            // reaches the painter.
            if (!slot.present || face < 0)
                continue;
            CardDrawItem item;
            item.image = CardImage::Face;
            item.face = face;
            // A slot holds only the top left corner; a slot at 10, 30 gives the rectangle 10, 30
            // to 81, 126.
            item.rect = IntRect{slot.x, slot.y, slot.x + kCardWidth, slot.y + kCardHeight};
            items.push_back(item);
        }
        CardAreaPainter::DrawItems(m_backDC.GetSafeHdc(), items, *m_images);
    }
    if (!m_totalOnTableShown)
        DrawTotal(&m_backDC, client);
    else if (m_totalOnTable)
        m_totalOnTable(true);   // the table view's total is painted again instead
    dc->BitBlt(0, 0, w, h, &m_backDC, 0, 0, SRCCOPY);
    // Handed over at each paint because a size change above replaces the DC.
    CSkinLibrary::Instance().SetBackgroundDC(m_hWnd, m_backDC.GetSafeHdc());
}

// Lays the text out from the right edge leftwards, all parts standing on one bottom line although
// the number's font is larger. Nothing is drawn for a total of 0.
void CTableView2::DrawTotal(CDC* dc, const RECT& client)
{
    const int total = m_cards.Total();
    if (total == 0)
        return;
    char number[16];
    std::snprintf(number, sizeof(number), "%d", total);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(kTotalColour);
    CFont* old = dc->SelectObject(&m_regularFont);
    SIZE words{};
    ::GetTextExtentPoint32A(dc->GetSafeHdc(), "共分", 4, &words);
    // The two characters are measured together and taken as equally wide.
    const int wordWidth = words.cx / 2;
    dc->SelectObject(&m_boldFont);
    SIZE digits{};
    ::GetTextExtentPoint32A(dc->GetSafeHdc(), number, int(std::strlen(number)), &digits);
    const int right = client.right - 2;
    const int bottom = client.bottom - 2;
    // With a client width of 200, characters 16 wide and digits 20 wide, right is 198, the number
    // starts at 162, the first character at 146 and the last at 182.
    const int numberLeft = right - wordWidth - digits.cx;
    dc->TextOut(numberLeft, bottom - digits.cy, number);
    dc->SelectObject(&m_regularFont);
    dc->TextOut(numberLeft - wordWidth, bottom - words.cy, "共");
    dc->TextOut(right - wordWidth, bottom - words.cy, "分");
    // The buffer DC outlives this call, so the member font is not left selected in it.
    dc->SelectObject(old);
}

// Repaints only when the model took the card.
void CTableView2::AddCapturedCard(int card)
{
    if (m_cards.Add(card))
        Repaint();
}

void CTableView2::ClearCapturedPoints()
{
    m_cards.Clear();
    Repaint();
}

void CTableView2::SetCapturedCards(int count, const int32_t* list, size_t listSize)
{
    m_cards.Set(count, list, listSize);
    Repaint();
}

// Rebuilds the rows each time but the columns only when their count changed. Item data and cells
// follow the order of the model's rows, so a change to the model needs this call before the list
// shows it.
void CTableView2::FillList()
{
    if (!m_list.GetSafeHwnd())
        return;
    m_list.DeleteAllItems();
    // A stored count of 0 forces the full rebuild; OnRefresh sets it for that purpose.
    if (m_listColumns != m_record.ColumnCount() || m_listColumns == 0) {
        m_list.DeleteAllColumns();
        m_list.RebuildColumns();
        const auto& hands = m_record.Hands();
        for (size_t i = 0; i < hands.size(); ++i)
            m_list.InsertColumn(int(PointsPaneRecord::kFixedColumns + i), PointsPaneRecord::HandTitle(hands[i]).c_str(),
                                LVCFMT_CENTER, kHandColumnWidth);
        m_listColumns = m_record.ColumnCount();
    } else {
        // Same count: the titles may have moved on.
        const auto& hands = m_record.Hands();
        for (size_t i = 0; i < hands.size(); ++i) {
            // A named copy, because the column structure wants a writable buffer that lives until
            // SetColumn returns.
            std::string title = PointsPaneRecord::HandTitle(hands[i]);
            LVCOLUMNA column{};
            column.mask = LVCF_TEXT;
            column.pszText = title.data();
            m_list.SetColumn(int(PointsPaneRecord::kFixedColumns + i), &column);
        }
    }
    const auto& rows = m_record.Rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const int item = m_list.InsertItem(int(r), rows[r].name.c_str());
        if (item < 0)
            continue;
        // The cast through uint32_t stops sign extension on 64-bit: an id of -1 is stored as
        // 0xFFFFFFFF.
        m_list.SetItemData(item, DWORD_PTR(uint32_t(rows[r].userId)));
        // Starts at 1 because InsertItem has already set the text of column 0.
        for (int c = 1; c < m_record.ColumnCount(); ++c)
            m_list.SetItemText(item, c, m_record.Cell(int(r), c).c_str());
    }
}

void CTableView2::ResetRecord()
{
    m_record.Reset();
    FillList();
}

// Files the four-way score change by chair under the state's current round, or under 0 without a
// state. When the model refuses the result, list and picture stay as they are.
void CTableView2::AddRoundResult(const RoundResultRecord& result)
{
    const int hand = m_state ? m_state->GetRound() : 0;
    int32_t changes[PointsPaneRecord::kChairs];
    for (int chair = 0; chair < PointsPaneRecord::kChairs; ++chair)
        changes[chair] = result.table.scoreChange[chair];
    if (!m_record.AddRoundResult(hand, changes))
        return;
    FillList();
    if (!m_web || !m_web->IsWindowVisible()) {
        // A new hand can add a column, and the row height is computed from the column count.
        SetRowHeight();
        Repaint();
    }
    TableTestHooks::OnRecordList(m_hWnd, m_tabs.m_hWnd, m_list.m_hWnd);
}

void CTableView2::AddPlayerRow(const PlayerRecord& record)
{
    // The name field may be filled to its last byte without a terminator, so the length is bounded
    // by the field size.
    const std::string name(record.name, strnlen(record.name, sizeof(record.name)));
    if (m_record.AddPlayer(record.userId, record.chair, name))
        FillList();
}

void CTableView2::RemovePlayerRow(int32_t userId)
{
    if (m_record.RemovePlayer(userId))
        FillList();
}

// Fills the model only; each caller runs FillList afterwards. Chairs without a record are skipped,
// and without an application nothing is added.
void CTableView2::AddChairRecords(int count)
{
    CGameApp* app = GetApp();
    if (!app)
        return;
    for (int chair = 0; chair < count; ++chair)
        if (const PlayerRecord* record = app->Players().ChairRecord(chair)) {
            const std::string name(record->name, strnlen(record->name, sizeof(record->name)));
            m_record.AddPlayer(record->userId, record->chair, name);
        }
}

void CTableView2::ClearPlayers()
{
    m_record.Reset();
    m_record.ClearRows();
    AddChairRecords(8);
    FillList();
}

void CTableView2::OnWaitingForTable()
{
    ClearPlayers();
}

// Neither argument is read: the players come from the application's chair records.
void CTableView2::RebuildPlayers(const void*, size_t)
{
    m_record.Reset();
    AddChairRecords(8);
    FillList();
}

// True for a looker-on even without a table state, so a caller that reads the state must test
// m_state itself.
bool CTableView2::IsReEntryOrLooker() const
{
    CGameApp* app = GetApp();
    if (app && app->GetLookerFlag())
        return true;
    return m_state && (m_state->GetPhaseFlags() & PhaseFlag::kGameRunning) != 0;
}

// Entering while a hand is running or as a looker-on restores the captured cards and the score
// history from the table record; otherwise the record starts from the round number with no
// history. The rows are then built again from the seated players.
void CTableView2::OnRefresh(const std::string& address)
{
    Navigate(address);
    if (m_state && IsReEntryOrLooker()) {
        const TableInfoRecord& info = m_state->Record();
        m_cards.Set(info.capturedCount, info.capturedPoints, kInfoCapturedEntries);
        m_record.Enter(m_state->GetRound(), info.history);
    } else {
        m_record.Enter(m_state ? m_state->GetRound() : 0, nullptr);
    }
    m_record.ClearRows();
    AddChairRecords(PointsPaneRecord::kChairs);
    // Makes FillList build all columns again instead of only renaming the existing ones.
    m_listColumns = 0;
    FillList();
    SetRowHeight();
    Repaint();
}

// An empty address is ignored. Without a web pane the application's opener is used, and an
// approved address is remembered but not loaded.
void CTableView2::Navigate(const std::string& address)
{
    if (address.empty())
        return;
    // The server's addresses take the way of every address from outside: the
    // pane's opener checks each one before the pane goes there.
    CUrlOpener& opener = m_web ? m_web->GetUrlOpener() : GetApplicationUrlOpener();
    opener.OpenInPane(address, false, [this](const std::string& checked) {
        // Keeps the address as the opener passed it on, not the one that came in.
        m_lastAddress = checked;
        if (m_web)
            m_web->NavigatePost(checked.c_str());
    });
}

void CTableView2::OnTableText(const std::string& address)
{
    PostAddress(kTableTextMessage, address);
}

// The set m_posted owns the copy from here until TakeAddress claims it, the post fails or the pane
// is destroyed. Returns false without copying when there is no window.
bool CTableView2::PostAddress(UINT message, const std::string& address)
{
    if (!m_hWnd)
        return false;
    char* copy = new char[address.size() + 1];
    std::memcpy(copy, address.c_str(), address.size() + 1);
    // Entered before the post, so the pointer is already known when the message is handled.
    m_posted.insert(copy);
    if (PostMessage(message, WPARAM(copy)))
        return true;
    m_posted.erase(copy);
    delete[] copy;
    LogWrite("Points pane: an address could not be posted");
    return false;
}

// Looks the pointer up by value and reads it only once found. Claiming removes it from the set, so
// a repeated message with the same pointer is refused instead of freeing it twice. On failure the
// address is left unchanged.
bool CTableView2::TakeAddress(WPARAM wp, std::string& address)
{
    // Only the pane's own copies: a value from anywhere else is not read.
    char* text = reinterpret_cast<char*>(wp);
    const auto found = m_posted.find(text);
    if (found == m_posted.end())
        return false;
    m_posted.erase(found);
    address = text;
    delete[] text;
    return true;
}

// Stops the timer first, so choosing the record tab again starts a full wait: chosen at 0 s and
// again at 3 s, the pane returns to the points at 8 s. The other tabs leave it stopped.
void CTableView2::OnTabChanged(int index)
{
    KillTimer(kBackToPointsTimer);
    m_listShown = index == kRecordTab;
    if (m_web)
        m_web->ShowWindow(index == kWebTab ? SW_SHOW : SW_HIDE);
    if (m_listShown)
        SetTimer(kBackToPointsTimer, kBackToPointsMs);
    if (m_list.GetSafeHwnd()) {
        if (m_listShown) {
            m_list.ShowWindow(SW_SHOW);
        } else {
            m_list.ShowWindow(SW_HIDE);
            m_list.ClearSelection();
        }
    }
    Repaint();
}

// Returns from the record list to the points. The web pane needs no hiding here, because
// OnTabChanged hid it when it armed this timer.
void CTableView2::OnTimer(UINT_PTR id)
{
    if (id != kBackToPointsTimer)
        return;
    // A window timer repeats until it is killed, and this one should fire once.
    KillTimer(kBackToPointsTimer);
    m_listShown = false;
    if (m_tabs.GetSafeHwnd())
        m_tabs.SetCurSel(kPointsTab);
    if (m_list.GetSafeHwnd())
        m_list.ShowWindow(SW_HIDE);
    Repaint();
}

BOOL CTableView2::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lp);
        // Sender and code are checked before the cast, since other notifications do not carry a
        // tab index behind the header.
        if (header && header->idFrom == kTabStripId && int(header->code) == kTabNotifySelected) {
            OnTabChanged(reinterpret_cast<const TabNotifyRecord*>(lp)->index);
            *result = 0;
            return TRUE;
        }
        break;
    }
    case WM_TIMER:
        // Other timer ids go on to the base class.
        if (wp == kBackToPointsTimer) {
            OnTimer(UINT_PTR(wp));
            *result = 0;
            return TRUE;
        }
        break;
    case kEnterGameMessage: {
        std::string address;
        // The result is not needed: an unclaimed pointer leaves the address empty, Navigate skips
        // it, and the entry still refreshes cards and record.
        TakeAddress(wp, address);
        OnRefresh(address);
        *result = 0;
        return TRUE;
    }
    case kTableTextMessage: {
        std::string address;
        // Here the address is the whole message, so an unknown pointer means there is nothing to
        // do.
        if (TakeAddress(wp, address))
            Navigate(address);
        *result = 0;
        return TRUE;
    }
    default:
        break;
    }
    return CGameFormView::OnWndMsg(msg, wp, lp, result);
}
