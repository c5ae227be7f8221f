/*
 * Draws and runs a tab strip with scroll buttons, a close button and label renaming. The geometry
 * and the selected, highlighted and pressed states live in m_layout, which works in strip
 * coordinates, as if horizontal; this code feeds it sizes and label widths through Prepare, turns
 * its shapes into regions for hit tests and fills, and paints from it. Mouse messages are
 * hit-tested, and presses go through PressAt and reach the parent by NotifyParent. m_items and
 * m_layout.tabs run in parallel, so a change to one must be matched in the other. Renaming runs a
 * message loop inside EditLabel.
 */
#include "controls/CCustomTabCtrl.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "controls/SkinBitmaps.h"
#include "platform/CBrush.h"
#include "platform/CDC.h"
#include "platform/CPaintDC.h"
#include "platform/CPen.h"
#include "platform/CWinApp.h"
#include "platform/SizeParent.h"

namespace {

constexpr COLORREF kTabFill = RGB(182, 193, 139);
constexpr COLORREF kTabFillSelected = RGB(217, 224, 150);

CRect ToRect(const IntRect& r)
{
    return CRect(r.left, r.top, r.right, r.bottom);
}

POINT PointOf(LPARAM lp)
{
    // The casts through short keep the sign: with the mouse captured, a point just left of the
    // window arrives as 0xFFFF and must become -1, not 65535.
    return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
}

} // namespace

CCustomTabCtrl::CCustomTabCtrl()
{
    RegisterWindowClass();
    CreateFonts(nullptr);
    // The glyph rows are six bytes: already whole words, as the bitmap wants them.
    uint8_t bits[7 * 6];
    for (int row = 0; row < 7; ++row) std::memcpy(bits + row * 6, kTabGlyphBits[row], 6);
    m_glyphs.CreateBitmap(48, 7, 1, 1, bits);
}

CCustomTabCtrl::~CCustomTabCtrl()
{
    m_edit.reset();
    DestroyWindow();
    if (m_background) ::DeleteObject(m_background);
}

BOOL CCustomTabCtrl::RegisterWindowClass()
{
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSA existing{};
    // A class that is already registered counts as success, here and again after a failed
    // RegisterClassA.
    if (::GetClassInfoA(instance, kClassName, &existing)) return TRUE;
    WNDCLASSA wc{};
    // CS_DBLCLKS makes Windows send WM_LBUTTONDBLCLK, on which renaming by mouse depends.
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    return ::RegisterClassA(&wc) != 0 || ::GetClassInfoA(instance, kClassName, &existing);
}

BOOL CCustomTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!RegisterWindowClass()) return FALSE;
    return CWnd::Create(kClassName, nullptr, style, rect, parent, id);
}

// Builds the normal font and its bold twin, from the stock GUI font when font is null. If the
// given description fails, lf becomes the fallback, so that the bold font is derived from the same
// face as the normal one.
void CCustomTabCtrl::CreateFonts(const LOGFONTA* font)
{
    LOGFONTA fallback{};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(fallback), &fallback);
    m_normalFont.DeleteObject();
    m_boldFont.DeleteObject();
    LOGFONTA lf = font ? *font : fallback;
    if (!m_normalFont.CreateFontIndirect(&lf)) {
        lf = fallback;
        m_normalFont.CreateFontIndirect(&lf);
    }
    lf.lfWeight = FW_BOLD;
    if (!m_boldFont.CreateFontIndirect(&lf)) {
        fallback.lfWeight = FW_BOLD;
        m_boldFont.CreateFontIndirect(&fallback);
    }
}

void CCustomTabCtrl::PreSubclassWindow()
{
    // Keeps Paint's copy to the screen from drawing over the rename edit. The base class version
    // is named because this class's ModifyStyle would also recalculate and repaint.
    CWnd::ModifyStyle(0, WS_CLIPCHILDREN);
    RecalcLayout(kTabLayoutSettle);
    CWnd::PreSubclassWindow();
}

DWORD CCustomTabCtrl::TickCount() const
{
    return ::GetTickCount();
}

// ---------------------------------------------------------------------------
// Items, selection, styles

std::string CCustomTabCtrl::GetItemText(int index) const
{
    return m_layout.IsIndex(index) ? m_items[static_cast<size_t>(index)]->m_text : std::string();
}

uint32_t CCustomTabCtrl::GetItemData(int index) const
{
    return m_layout.IsIndex(index) ? m_items[static_cast<size_t>(index)]->m_data : 0;
}

bool CCustomTabCtrl::IsItemHighlighted(int index) const
{
    return m_layout.IsIndex(index) && m_layout.tabs[static_cast<size_t>(index)].highlighted;
}

// Valid positions run from 0 to the item count inclusive, so with three tabs index 3 appends. A
// null label counts as empty.
int CCustomTabCtrl::InsertItem(int index, LPCSTR label, uint32_t data)
{
    if (index < 0 || index > GetItemCount()) return kTabBadIndex;
    const size_t length = label ? std::strlen(label) : 0;
    if (length > static_cast<size_t>(kTabMaxInsertedLabel)) return kTabLabelTooLong;
    bool itemInserted = false;
    try {
        auto item = std::make_unique<CCustomTabItem>();
        item->m_text.assign(label ? label : "", length);
        item->m_data = data;
        m_items.insert(m_items.begin() + index, std::move(item));
        // Marks that m_items has grown, so that a failure in m_layout.Insert takes the item out
        // again and the two lists stay equally long.
        itemInserted = true;
        m_layout.Insert(index, 0);
    } catch (const std::bad_alloc&) {
        if (itemInserted) m_items.erase(m_items.begin() + index);
        return kTabNoMemory;
    }
    RecalcLayout(kTabLayoutSettle);
    Repaint();
    return index;
}

int CCustomTabCtrl::SetItemData(int index, uint32_t data)
{
    if (!m_layout.IsIndex(index)) return kTabBadIndex;
    m_items[static_cast<size_t>(index)]->m_data = data;
    return kTabOk;
}

int CCustomTabCtrl::SetCurSel(int index)
{
    return SelectItem(index, FALSE, FALSE);
}

// Moves the selection first, then lets HighlightItem follow; an error from that second step is not
// passed on, as the selection has already changed.
int CCustomTabCtrl::SelectItem(int index, BOOL byMouse, BOOL ctrl)
{
    if (!m_layout.IsIndex(index)) return kTabBadIndex;
    Prepare();
    m_layout.Select(index, byMouse != FALSE);
    RebuildRegions();
    Repaint();
    HighlightItem(index, byMouse, ctrl);
    return kTabOk;
}

int CCustomTabCtrl::HighlightItem(int index, BOOL byMouse, BOOL ctrl)
{
    Prepare();
    const int r = m_layout.Highlight(index, byMouse != FALSE, ctrl != FALSE);
    if (r != kTabOk) return r;
    RebuildRegions();
    Repaint();
    return kTabOk;
}

int CCustomTabCtrl::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags)
{
    // Tooltips are not built, so there is no tooltip window to destroy.
    if (remove & kTabStyleMultiHighlight) m_layout.ClearHighlights();
    // The old style has to be read before CWnd::ModifyStyle changes it: the selected tab is
    // highlighted here only when multiple highlighting was off so far.
    if ((add & kTabStyleMultiHighlight) && !(GetStyle() & kTabStyleMultiHighlight) &&
        m_layout.IsIndex(m_layout.selected))
        m_layout.tabs[static_cast<size_t>(m_layout.selected)].highlighted = true;
    CWnd::ModifyStyle(remove, add, swpFlags);
    RecalcLayout(kTabLayoutSettle);
    Repaint();
    return 1;
}

void CCustomTabCtrl::SetControlFont(const LOGFONTA& font, BOOL redraw)
{
    CreateFonts(&font);
    if (redraw) {
        RecalcLayout(kTabLayoutSettle);
        if (m_hWnd) Invalidate(TRUE);
    }
}

void CCustomTabCtrl::LoadSkinBackground()
{
    // The new bitmap is owned by this object from here on. A null result leaves no background, and
    // Paint then fills with black.
    HBITMAP fresh = GetSkinBitmap("OperateBK");
    if (m_background) ::DeleteObject(m_background);
    m_background = fresh;
    Repaint();
}

// ---------------------------------------------------------------------------
// Layout

void CCustomTabCtrl::Prepare()
{
    // Brings m_layout up to date before a layout step. Without a window the last style and size
    // stay in force. Only the low 16 bits of the style are taken, as the high word holds the
    // general WS_ flags.
    if (m_hWnd) {
        m_layout.style = GetStyle() & 0xFFFF;
        CRect client;
        GetClientRect(&client);
        // Has reads the style stored just above. For a vertical strip the sides swap: a client
        // area 24 wide and 300 high gives length 300 and thickness 24.
        const bool vertical = m_layout.Has(kTabStyleVertical);
        m_layout.length = vertical ? client.Height() : client.Width();
        m_layout.thickness = vertical ? client.Width() : client.Height();
    }
    // Labels are measured afresh each time, so a change of text or font reaches the layout with
    // the next call.
    for (size_t i = 0; i < m_items.size(); ++i) m_layout.tabs[i].labelWidth = MeasureLabel(m_items[i]->m_text);
}

// Measures with the bold font even for tabs drawn in the normal one, so that the measured width
// stays the same when a tab is selected or highlighted. An empty text, or no DC, gives 0.
int CCustomTabCtrl::MeasureLabel(const std::string& text) const
{
    if (text.empty()) return 0;
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return 0;
    HGDIOBJ old = ::SelectObject(dc, m_boldFont);
    RECT r{0, 0, 0, 0};
    ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return r.right - r.left;
}

// Only the selected tab can be renamed, so its label gives the height for the rename edit, in the
// bold font that the edit uses.
int CCustomTabCtrl::LabelHeight() const
{
    HDC dc = ::GetDC(m_hWnd);
    if (!dc) return 0;
    HGDIOBJ old = ::SelectObject(dc, m_boldFont);
    const std::string text = m_layout.IsIndex(m_layout.selected) ? GetItemText(m_layout.selected) : std::string();
    RECT r{0, 0, 0, 0};
    // An empty label still needs the height of a line.
    ::DrawTextA(dc, text.empty() ? " " : text.c_str(), text.empty() ? 1 : static_cast<int>(text.size()), &r,
                DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return r.bottom - r.top;
}

// The regions are in strip coordinates, also for a vertical strip, and serve both HitTest and the
// fill in DrawTab, so they must be rebuilt whenever m_layout moves a tab.
void CCustomTabCtrl::RebuildRegions()
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        CRgn& region = m_items[i]->m_region;
        region.DeleteObject();
        const std::vector<TabPoint> points = m_layout.TabShape(static_cast<int>(i));
        // A polygon needs three corners. A tab without a shape gets an empty region, which no
        // point hits and which fills nothing.
        if (points.size() >= 3) {
            std::vector<POINT> poly;
            for (const TabPoint& p : points) poly.push_back(POINT{p.x, p.y});
            region.CreatePolygonRgn(poly.data(), static_cast<int>(poly.size()), WINDING);
        } else {
            region.CreateRectRgn(0, 0, 0, 0);
        }
    }
}

// The order matters: Prepare supplies the sizes that Recalc works from, and the regions and the
// place of the rename edit are taken from its result. The label height is needed only in rename
// mode and is 0 otherwise.
void CCustomTabCtrl::RecalcLayout(int mode, int index)
{
    Prepare();
    IntRect edit;
    m_layout.Recalc(mode, index, mode == kTabLayoutRename ? LabelHeight() : 0, &edit);
    RebuildRegions();
    if (mode == kTabLayoutRename && m_edit && m_edit->m_hWnd) PlaceRenameEdit(edit);
}

void CCustomTabCtrl::PlaceRenameEdit(const IntRect& rect)
{
    m_edit->MoveWindow(rect.left, rect.top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
    // With the caret at the end and nothing selected, show the text from as far left as possible.
    int start = 0;
    int end = 0;
    m_edit->GetSel(start, end);
    const int length = m_edit->GetWindowTextLength();
    if (start == end && end == length) {
        // Scrolling to the start first drops the old scroll position; back at the end, the edit
        // scrolls only as far as the caret needs.
        m_edit->SetSel(0, 0);
        m_edit->ScrollCaret();
        m_edit->SetSel(length, length);
        m_edit->ScrollCaret();
    }
}

void CCustomTabCtrl::Repaint()
{
    // No erase is asked for, since Paint covers the whole area from its off-screen image.
    if (m_hWnd) Invalidate(FALSE);
}

POINT CCustomTabCtrl::ToStrip(POINT client) const
{
    if (!(GetStyle() & kTabStyleVertical)) return client;
    CRect rect;
    GetClientRect(&rect);
    return POINT{rect.Height() - client.y, client.x};
}

int CCustomTabCtrl::HitTest(POINT client) const
{
    const POINT p = ToStrip(client);
    return m_layout.HitTest(p.x, p.y, [this](int i, int x, int y) {
        const CRgn& region = m_items[static_cast<size_t>(i)]->m_region;
        return region.m_hObject && region.PtInRegion(x, y);
    });
}

// ---------------------------------------------------------------------------
// Notifications and the mouse

LRESULT CCustomTabCtrl::NotifyParent(int code, int index, int x, int y)
{
    TabNotifyRecord record;
    // The zeroed record matters for hits that are no tab: index then carries the hit code while
    // text and data stay empty. It also ends the text, because strncpy writes no terminator when a
    // long label is cut off.
    std::memset(&record, 0, sizeof(record));
    record.hdr.hwndFrom = m_hWnd;
    record.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    record.hdr.code = static_cast<UINT>(code);
    record.index = index;
    record.x = x;
    record.y = y;
    if (m_layout.IsIndex(index)) {
        const CCustomTabItem& item = *m_items[static_cast<size_t>(index)];
        const TabSlot& slot = m_layout.tabs[static_cast<size_t>(index)];
        std::strncpy(record.text, item.m_text.c_str(), sizeof(record.text) - 1);
        record.data = item.m_data;
        record.textRect = ToRect(slot.text);
        record.selected = slot.selected ? 1 : 0;
        record.highlighted = slot.highlighted ? 1 : 0;
    }
    HWND parent = ::GetParent(m_hWnd);
    if (!parent) return 0;
    // SendMessage waits, so the record on the stack lasts long enough, and the parent's answer
    // comes back; RunRenameLoop takes a nonzero one as a refusal.
    return ::SendMessageA(parent, WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
}

// The tests go from special to general: nothing, the close button, then the other negative hits as
// scroll buttons, so what is left is a tab index. The capture lets the release arrive here even
// outside the window.
void CCustomTabCtrl::PressAt(int hit, UINT keys, POINT p)
{
    SetCapture();
    if (hit == kTabHitNothing) {
        m_pressTarget = kTabHitNothing;
        return;
    }
    if (hit == kTabHitClose) {
        // No action of its own: the parent has seen the press as notification -2.
        m_pressTarget = kTabHitClose;
        m_layout.buttons[kTabClose] = kButtonPressed;
        RecalcLayout(kTabLayoutClose);
        Repaint();
        return;
    }
    if (hit < 0) {
        m_pressTarget = hit;
        m_layout.buttons[TabStripLayout::ButtonOfHit(hit)] = kButtonPressed;
        RecalcLayout(TabStripLayout::LayoutModeOfHit(hit));
        Repaint();
        // The first step was taken by RecalcLayout above; the timer only repeats it while the
        // button is held.
        m_lastRepeat = TickCount();
        SetTimer(kTabRepeatTimer, kTabRepeatTimerMs);
        return;
    }
    m_pressTarget = kTabHitNothing; // a tab drag would start here
    const bool ctrl = (keys & MK_CONTROL) != 0;
    if (m_layout.Has(kTabStyleMultiHighlight) && ctrl) {
        HighlightItem(hit, TRUE, TRUE);
    } else {
        const int before = m_layout.selected;
        SelectItem(hit, TRUE, ctrl);
        // Pressing the tab that is already selected sends no selection notice.
        if (m_layout.selected != before) NotifyParent(kTabNotifySelected, m_layout.selected, p.x, p.y);
    }
    // One press can change several tabs, with one gaining and another losing its highlight, so
    // each marked tab is reported.
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_layout.tabs[static_cast<size_t>(i)].highlightChanged) NotifyParent(kTabNotifyHighlight, i, p.x, p.y);
}

void CCustomTabCtrl::ReleaseButtons()
{
    m_layout.VisibleButtonsNormal();
    KillTimer(kTabRepeatTimer);
}

void CCustomTabCtrl::OnRepeatTimer()
{
    const DWORD now = TickCount();
    for (TabButton b : {kTabFirst, kTabPrevious, kTabNext, kTabLast}) {
        if (m_layout.buttons[b] != kButtonPressed) continue;
        // Ticks that come before the gap has passed do nothing. The subtraction is unsigned, so it
        // survives the wrap of the tick count: from 0xFFFFFFF0 to 0x00000010 gives 32 ms.
        if (now - m_lastRepeat < kTabRepeatGapMs) return;
        // Indexed by TabButton, so the order here must follow that enum and not the order of the
        // loop.
        static const int kModes[kTabButtonCount] = {kTabLayoutPrevious, kTabLayoutNext, kTabLayoutFirst,
                                                    kTabLayoutLast, kTabLayoutClose};
        RecalcLayout(kModes[b]);
        // The next tick looks for a pressed button, so the state is set again after the
        // recalculation for the repeat to go on.
        m_layout.buttons[b] = kButtonPressed;
        Repaint();
        m_lastRepeat = now;
        return;
    }
}

// Docks the strip at one edge of the free rectangle and cuts that band off, so the next child sees
// only what is left. With a free area from 0,0 to 400,300 and a height of 24, a horizontal strip
// without the top style lands at 0,276 to 400,300, and r.bottom becomes 276.
BOOL CCustomTabCtrl::OnSizeParent(LPARAM lp)
{
    auto* params = reinterpret_cast<SizeParentParams*>(lp);
    if (!params) return FALSE;
    CRect window;
    GetWindowRect(&window);
    const int width = window.Width();
    const int height = window.Height();
    const DWORD style = GetStyle();
    const bool top = (style & kTabStyleTop) != 0;
    RECT& r = params->rect;
    CRect place;
    if (!(style & kTabStyleVertical)) {
        if (top) {
            place.SetRect(r.left, r.top, r.right, r.top + height);
            r.top += height;
        } else {
            place.SetRect(r.left, r.bottom - height, r.right, r.bottom);
            r.bottom -= height;
        }
        params->sizeTotal.cy += height;
    } else {
        if (top) {
            place.SetRect(r.left, r.top, r.left + width, r.bottom);
            r.left += width;
        } else {
            place.SetRect(r.right - width, r.top, r.right, r.bottom);
            r.right -= width;
        }
        params->sizeTotal.cx += width;
    }
    // DeferWindowPos may hand back a different handle, which the next child must use, so it is
    // stored back.
    if (params->hDWP)
        params->hDWP = ::DeferWindowPos(params->hDWP, m_hWnd, nullptr, place.left, place.top, place.Width(),
                                        place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    else
        MoveWindow(&place);
    return TRUE;
}

BOOL CCustomTabCtrl::PreTranslateMessage(MSG* msg)
{
    // Tooltips are not built: nothing to relay to.
    return CWnd::PreTranslateMessage(msg);
}

BOOL CCustomTabCtrl::OnCommand(WPARAM wp, LPARAM lp)
{
    // The label follows the edit while the user types, so the layout can follow too. The item
    // therefore no longer holds the old label, which is why EditLabel keeps a copy for cancelling.
    if (LOWORD(wp) == kTabRenameEditId && HIWORD(wp) == EN_UPDATE && m_edit &&
        reinterpret_cast<HWND>(lp) == m_edit->m_hWnd) {
        if (m_layout.IsIndex(m_layout.selected)) {
            std::string text = m_edit->GetWindowText();
            if (text.size() > static_cast<size_t>(kTabMaxRenamedLabel)) text.resize(kTabMaxRenamedLabel);
            m_items[static_cast<size_t>(m_layout.selected)]->m_text = text;
            RecalcLayout(kTabLayoutRename);
            Repaint();
        }
        return TRUE;
    }
    return CWnd::OnCommand(wp, lp);
}

BOOL CCustomTabCtrl::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (msg) {
    case WM_PAINT: {
        CPaintDC dc(this);
        Paint(&dc);
        *result = 0;
        return TRUE;
    }
    case WM_PRINTCLIENT:
        Paint(CDC::FromHandle(reinterpret_cast<HDC>(wp)));
        *result = 0;
        return TRUE;
    case WM_ERASEBKGND:
        *result = TRUE;
        return TRUE;
    case WM_SIZEPARENT:
        if (!OnSizeParent(lp)) break;
        *result = 0;
        return TRUE;
    case WM_SIZE:
        *result = Default();
        // A minimised window reports a size of 0 by 0; the layout is then kept as it was.
        if (LOWORD(lp) && HIWORD(lp)) RecalcLayout(kTabLayoutSettle);
        return TRUE;
    case WM_LBUTTONDOWN: {
        const POINT p = PointOf(lp);
        const int hit = HitTest(p);
        NotifyParent(kTabNotifyLeftDown, hit, p.x, p.y);
        PressAt(hit, static_cast<UINT>(wp), p);
        *result = Default();
        return TRUE;
    }
    case WM_LBUTTONDBLCLK: {
        const POINT p = PointOf(lp);
        const int hit = HitTest(p);
        // Windows sends this message in place of the second button-down, so it has to press as
        // well; otherwise every other fast click on a scroll button would be lost.
        PressAt(hit, static_cast<UINT>(wp), p);
        if (hit >= 0) {
            // The button-up that normally clears this does not reach the strip once renaming
            // starts. The second hit test checks that the tab is still under the mouse, as
            // selecting it may have moved the tabs.
            m_pressTarget = kTabHitNothing;
            if (HitTest(p) == hit) EditLabel(hit, TRUE);
        }
        if (!m_hWnd) return TRUE;
        NotifyParent(kTabNotifyLeftDouble, HitTest(p), p.x, p.y);
        *result = Default();
        return TRUE;
    }
    case WM_LBUTTONUP:
        ReleaseButtons();
        m_pressTarget = kTabHitNothing;
        m_dropIndex = kTabHitNothing;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        Repaint();
        *result = 0;
        return TRUE;
    case WM_MOUSEMOVE: {
        // Tracking ends with one WM_MOUSELEAVE, so each move asks for it again.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
        const POINT p = PointOf(lp);
        m_layout.ButtonsOnMove(HitTest(p), m_pressTarget, (wp & MK_LBUTTON) != 0);
        Repaint();
        *result = 0;
        return TRUE;
    }
    case WM_MOUSELEAVE:
        // m_pressTarget is kept, so that a mouse coming back with the button still down gives
        // ButtonsOnMove the same target.
        ReleaseButtons();
        Repaint();
        *result = 0;
        return TRUE;
    case WM_TIMER:
        if (wp != kTabRepeatTimer) break;
        OnRepeatTimer();
        *result = 0;
        return TRUE;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
        const POINT p = PointOf(lp);
        NotifyParent(msg == WM_RBUTTONDOWN ? kTabNotifyRightDown : kTabNotifyRightDouble, HitTest(p), p.x, p.y);
        *result = Default();
        return TRUE;
    }
    default:
        break;
    }
    return CWnd::OnWndMsg(msg, wp, lp, result);
}

// ---------------------------------------------------------------------------
// Renaming

int CCustomTabCtrl::EditLabel(int index, BOOL byMouse)
{
    // Renames the selected tab in place and returns only when the rename is over. Each failed
    // check has its own code; m_edit doubles as the sign that a rename is under way.
    if (!m_layout.IsIndex(index)) return kTabBadIndex;
    const DWORD style = GetStyle();
    if (!(style & kTabStyleEditLabels)) return kTabRenameNotEnabled;
    if (index != m_layout.selected) return kTabNotSelected;
    if (m_edit) return kTabRenameBusy;
    if (style & kTabStyleVertical) return kTabRenameVertical;

    std::string oldLabel;
    try {
        oldLabel = m_items[static_cast<size_t>(index)]->m_text;
        m_edit = std::make_unique<CEdit>();
    } catch (const std::bad_alloc&) {
        if (byMouse) NotifyParent(kTabNotifyNoMemory, index, 0, 0);
        return kTabNoMemory;
    }
    IntRect r = m_layout.tabs[static_cast<size_t>(index)].text;
    const int height = LabelHeight();
    // Centres the edit in the tab's text area: an area from 4 to 24 with a label height of 14
    // gives a top of 4 + (20 - 14) / 2 = 7 and a bottom of 21.
    r.top += (r.Height() - height) / 2;
    r.bottom = r.top + height;
    r.left += 2;
    if (!m_edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, ToRect(r), this, kTabRenameEditId)) {
        m_edit.reset();
        return kTabOk;
    }
    m_edit->SetFont(&m_boldFont);
    m_edit->LimitText(kTabMaxRenamedLabel);
    m_edit->SetWindowText(oldLabel.c_str());
    m_edit->SetFocus();
    m_edit->SetSel(0, -1);
    m_edit->ScrollCaret();
    // PressAt took the capture for the double click; if kept, it would send the mouse to the strip
    // instead of the edit.
    if (byMouse && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    return RunRenameLoop(oldLabel);
}

// Closes the edit and settles the label: null takes the edit's text, while a given label is
// written over what OnCommand stored during typing. The text is read before the edit is destroyed.
void CCustomTabCtrl::EndRename(const std::string* label)
{
    if (m_edit) {
        if (m_layout.IsIndex(m_layout.selected)) {
            std::string text = label ? *label : m_edit->GetWindowText();
            if (text.size() > static_cast<size_t>(kTabMaxRenamedLabel)) text.resize(kTabMaxRenamedLabel);
            m_items[static_cast<size_t>(m_layout.selected)]->m_text = text;
        }
        m_edit->DestroyWindow();
        m_edit.reset();
    }
    RecalcLayout(kTabLayoutSettle);
    Repaint();
}

// Handles the thread's messages until the rename ends. In the switch, continue drops a message and
// break lets it be dispatched as usual. Escape brings oldLabel back; Return or a left click
// outside the renamed tab confirms, unless the parent answers the notification with a nonzero
// value, which keeps the edit open.
int CCustomTabCtrl::RunRenameLoop(const std::string& oldLabel)
{
    const HWND self = m_hWnd;
    // Works from copies of the handle and the object pointer without reading a member, because a
    // dispatched message may have destroyed the strip.
    auto alive = [this, self] { return ::IsWindow(self) && CWnd::FromHandlePermanent(self) == this; };
    auto refused = [this] { return NotifyParent(kTabNotifyRename, m_layout.selected, 0, 0) != 0; };
    for (;;) {
        if (!alive()) return kTabOk; // the strip went away under the loop
        if (!m_edit || !::IsWindow(m_edit->m_hWnd)) {
            m_edit.reset();
            EndRename(&oldLabel);
            return kTabOk;
        }
        MSG msg;
        const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            // The thread is quitting: no rename was confirmed, so the old label
            // stays, and the quit goes back for the loop that owns it.
            EndRename(&oldLabel);
            // Only WM_QUIT carries an exit code in wParam; after an error msg holds nothing to
            // pass on.
            if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
            return kTabOk;
        }
        const HWND editWnd = m_edit->m_hWnd;
        switch (msg.message) {
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE) {
                EndRename(&oldLabel);
                return kTabOk;
            }
            if (msg.wParam == VK_RETURN) {
                if (refused()) continue;
                EndRename(nullptr);
                return kTabOk;
            }
            break;
        case WM_LBUTTONDOWN:
            if (msg.hwnd == editWnd) break;
            if (msg.hwnd == m_hWnd) {
                if (HitTest(PointOf(msg.lParam)) == m_layout.selected) continue;
                if (refused()) continue;
                // The rename ends before the click is dispatched, because EndRename writes to the
                // selected item: if the press moved the selection first, the new text would land
                // on the wrong tab.
                EndRename(nullptr);
                ::DispatchMessageA(&msg);
                return kTabOk;
            }
            if (refused()) continue;
            EndRename(nullptr); // the click is consumed
            return kTabOk;
        case WM_NCLBUTTONDOWN:
            if (refused()) continue;
            // A press on a title bar or frame confirms too, but is passed on so that the window
            // can still be moved or closed.
            EndRename(nullptr);
            ::DispatchMessageA(&msg);
            return kTabOk;
        case WM_LBUTTONUP:
            if (msg.hwnd == editWnd) break;
            continue;
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            continue;
        case WM_SYSKEYDOWN:
            if (msg.wParam == VK_F4 && (msg.lParam & 0x1D)) continue;
            break;
        default:
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// ---------------------------------------------------------------------------
// Painting

void CCustomTabCtrl::DrawGlyph(CDC* dc, int glyph, int x, int y)
{
    CDC source;
    if (!source.CreateCompatibleDC(dc)) return;
    HGDIOBJ old = ::SelectObject(source, m_glyphs);
    // Monochrome source: 0 bits take the text colour (black), 1 bits the
    // background colour (white), which the AND leaves unchanged.
    const COLORREF text = dc->SetTextColor(RGB(0, 0, 0));
    const COLORREF back = dc->SetBkColor(RGB(255, 255, 255));
    // The glyphs lie side by side in one bitmap, so the source x is the glyph number times the
    // width.
    dc->BitBlt(x, y, kTabGlyphWidth, kTabGlyphHeight, &source, glyph * kTabGlyphWidth, 0, SRCAND);
    dc->SetTextColor(text);
    dc->SetBkColor(back);
    ::SelectObject(source, old);
}

void CCustomTabCtrl::DrawTab(CDC* dc, int index, CFont* font)
{
    const TabSlot& slot = m_layout.tabs[static_cast<size_t>(index)];
    CCustomTabItem& item = *m_items[static_cast<size_t>(index)];
    const bool lit = slot.selected || slot.highlighted;
    const COLORREF fill = lit ? kTabFillSelected : kTabFill;
    CBrush brush(fill);
    if (item.m_region.m_hObject) dc->FillRgn(&item.m_region, &brush);

    CPen text;
    CPen shadow;
    text.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
    shadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    CPen* old = nullptr;
    for (const TabLine& line : m_layout.TabOutline(index)) {
        CPen* pen = dc->SelectObject(line.colour == kTabLineText ? &text : &shadow);
        // Only the first SelectObject gives back the DC's original pen; later ones return text or
        // shadow. The original has to go back before those two are destroyed, as a pen should not
        // be deleted while selected. Without outline lines old stays null.
        if (!old) old = pen;
        dc->MoveTo(line.from.x, line.from.y);
        dc->LineTo(line.to.x, line.to.y);
    }
    if (old) dc->SelectObject(old);

    if (slot.kind == kTabShapeFull || slot.kind == kTabShapeCovered) {
        CRect label = ToRect(m_layout.LabelRect(index));
        // Takes the tab's own fill, so that the box behind the letters does not show.
        dc->SetBkColor(fill);
        dc->SetTextColor(::GetSysColor(lit ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
        CFont* oldFont = dc->SelectObject(font);
        dc->DrawText(item.m_text, &label, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        dc->SelectObject(oldFont);
    }
}

// Draws the strip into an off-screen image, as a horizontal one whatever the style, and copies it
// over in one step, which avoids flicker. Later parts cover earlier ones, so the order of the
// steps decides what lies on top.
void CCustomTabCtrl::Paint(CDC* target)
{
    if (!target || !target->m_hDC) return;
    const int w = m_layout.length;
    const int h = m_layout.thickness;
    if (w <= 0 || h <= 0) return;
    CDC memory;
    CBitmap image;
    if (!memory.CreateCompatibleDC(target) || !image.CreateCompatibleBitmap(target, w, h)) return;
    HGDIOBJ oldImage = ::SelectObject(memory, image);

    // 1. Background: the skin's bitmap tiled from the corner, else black.
    BITMAP info{};
    // The size check also guards the loops below, which would never end with a step of 0. With a
    // strip 500 long and a bitmap 200 wide, tiles go to x = 0, 200 and 400, the last one clipped.
    if (m_background && ::GetObjectA(m_background, sizeof(info), &info) && info.bmWidth > 0 && info.bmHeight > 0) {
        CDC tile;
        if (tile.CreateCompatibleDC(target)) {
            HGDIOBJ oldTile = ::SelectObject(tile, m_background);
            for (int y = 0; y < h; y += info.bmHeight)
                for (int x = 0; x < w; x += info.bmWidth)
                    memory.BitBlt(x, y, info.bmWidth, info.bmHeight, &tile, 0, 0, SRCCOPY);
            ::SelectObject(tile, oldTile);
        }
    } else {
        memory.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
    }

    // 3. The tabs, the selected one last.
    for (int i = 0; i < GetItemCount(); ++i) {
        const TabSlot& slot = m_layout.tabs[static_cast<size_t>(i)];
        if (slot.kind == kTabShapeHidden || slot.selected) continue;
        DrawTab(&memory, i, slot.highlighted ? &m_boldFont : &m_normalFont);
    }
    if (m_layout.IsIndex(m_layout.selected) &&
        m_layout.tabs[static_cast<size_t>(m_layout.selected)].kind != kTabShapeHidden)
        DrawTab(&memory, m_layout.selected, &m_boldFont);

    // 4, 5. The button block and the faces with their glyphs.
    if (m_layout.BlockFramed()) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
        CPen* oldPen = memory.SelectObject(&pen);
        CGdiObject* oldBrush = memory.SelectStockObject(WHITE_BRUSH);
        const CRect block = ToRect(m_layout.BlockRect());
        memory.Rectangle(&block);
        memory.SelectObject(oldBrush);
        memory.SelectObject(oldPen);
    }
    for (TabButton b : {kTabClose, kTabFirst, kTabPrevious, kTabNext, kTabLast}) {
        if (!m_layout.Shown(b)) continue;
        CRect face = ToRect(m_layout.ButtonFace(b));
        if (face.IsRectEmpty()) continue;
        memory.DrawFrameControl(&face, DFC_BUTTON,
                                DFCS_BUTTONPUSH | (m_layout.buttons[b] == kButtonPressed ? DFCS_PUSHED : 0));
        const TabPoint at = m_layout.GlyphAt(b);
        DrawGlyph(&memory, TabStripLayout::GlyphOf(b), at.x, at.y);
    }

    // 6. The base line, open under the selected tab.
    {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
        CPen* oldPen = memory.SelectObject(&pen);
        for (const TabLine& line : m_layout.BaseLine()) {
            memory.MoveTo(line.from.x, line.from.y);
            memory.LineTo(line.to.x, line.to.y);
        }
        memory.SelectObject(oldPen);
    }

    // 7. One copy to the screen, turned a quarter counter-clockwise for a vertical strip.
    if (!m_layout.Has(kTabStyleVertical)) {
        target->BitBlt(0, 0, w, h, &memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, oldImage);
        return;
    }
    ::SelectObject(memory, oldImage);
    // GetDIBits needs the bitmap to be out of any DC, so it is deselected before the turn.
    TurnOnto(target, image, w, h);
}

void CCustomTabCtrl::TurnOnto(CDC* target, CBitmap& image, int w, int h)
{
    // The strip's x axis runs up the window's left edge from the bottom, its y
    // axis to the right: window pixel (x, y) is strip pixel (w - 1 - y, x).
    // The turn is made on the bits, which gives the same pixels everywhere.
    std::vector<uint32_t> strip;
    std::vector<uint32_t> window;
    try {
        strip.resize(static_cast<size_t>(w) * h);
        window.resize(static_cast<size_t>(w) * h);
    } catch (const std::bad_alloc&) {
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A negative height makes the rows run from the top down, and 32 bits per pixel leave no
    // padding, so strip pixel (x, y) lies at y * w + x.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    if (!::GetDIBits(target->m_hDC, image, 0, static_cast<UINT>(h), strip.data(), &info, DIB_RGB_COLORS)) return;
    // Here y counts the w window rows and x the h columns. With w = 300 and h = 24, window pixel
    // (5, 0) comes from strip pixel (299, 5), at index 5 * 300 + 299 = 1799; the bottom row, y =
    // 299, comes from strip column 0.
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < h; ++x)
            window[static_cast<size_t>(y) * h + x] = strip[static_cast<size_t>(x) * w + (w - 1 - y)];
    // The turned image is h wide and w high, so the sides in the header are swapped for output.
    info.bmiHeader.biWidth = h;
    info.bmiHeader.biHeight = -w;
    ::SetDIBitsToDevice(target->m_hDC, 0, 0, static_cast<DWORD>(h), static_cast<DWORD>(w), 0, 0, 0,
                        static_cast<UINT>(w), window.data(), &info, DIB_RGB_COLORS);
}
