#pragma once
// The points and record pane below the operations pane: a tab strip with the
// defenders' captured point cards and their total ("闲家分") and the record
// list ("战绩榜": a row per seated player, a column per finished hand), and a
// hidden web pane that follows the server's addresses through the
// application's URL opener. The cards and the list come from the models.

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "controls/CColumnListCtrl.h"
#include "controls/CCustomTabCtrl.h"
#include "framework/CGameFormView.h"
#include "framework/CGameHtmlPane.h"
#include "framework/HallRecords.h"
#include "game/IPointsPaneOps.h"
#include "game/PointsPaneCards.h"
#include "game/PointsPaneRecord.h"
#include "platform/CFont.h"
#include "platform/CImageList.h"
#include "rules/HandRecords.h"

class CGameState;
class CGameTableView;
class ICardAreaImages;

class CTableView2 : public CGameFormView, public IPointsPaneOps {
public:
    static constexpr UINT kTemplateId = 266;
    static constexpr UINT kTabStripId = 1072;
    static constexpr UINT kWebPaneId = 136;
    static constexpr UINT kListId = 1073;
    static constexpr UINT kEnterGameMessage = WM_USER + 33201;   // wParam: a heap address
    static constexpr UINT kTableTextMessage = WM_USER + 33210;   // wParam: a heap address
    static constexpr UINT_PTR kBackToPointsTimer = 15;
    static constexpr UINT kBackToPointsMs = 5000;
    static constexpr int kPointsTab = 0;
    static constexpr int kRecordTab = 1;
    static constexpr int kWebTab = 2;
    static constexpr COLORREF kListColour = 0xFFFFF0;
    static constexpr COLORREF kTotalColour = 0x00FFFF;
    static constexpr char kColumnSpec[] = "用户名|110|0|总积分|75|2|";

    CTableView2();
    ~CTableView2() override;

    // Where the pane takes its background, its card faces and the table state;
    // any may be missing.
    void SetTableView(CGameTableView* table) { m_table = table; }
    void SetCardImages(const ICardAreaImages* images) { m_images = images; }
    void SetGameState(const CGameState* state) { m_state = state; }
    // Told when the pane gets too small to show the total (true), again at each
    // paint while it is (the table view's total is painted instead), and when it
    // is large enough again (false).
    using TotalOnTableHook = std::function<void(bool tableShows)>;
    void SetTotalOnTableHook(TotalOnTableHook hook) { m_totalOnTable = std::move(hook); }

    // Captured point cards of the hand.
    void AddCapturedCard(int card);
    void ClearCapturedPoints() override;
    int GetCapturedTotal() const { return m_cards.Total(); }
    void SetCapturedCards(int count, const int32_t* list, size_t listSize);

    // The record list, after the framework base's operations.
    virtual void SetRowHeight();
    virtual void ResetRecord();
    virtual void AddRoundResult(const RoundResultRecord& result);
    virtual void AddPlayerRow(const PlayerRecord& record);
    virtual void RemovePlayerRow(int32_t userId);
    virtual void ClearPlayers();
    virtual void OnWaitingForTable();
    virtual void RebuildPlayers(const void* movedTable, size_t size);

    // The table's page: posted to the pane as a heap copy, freed when the post fails.
    void OnTableText(const std::string& address) override;
    // A heap copy of the address posted with message; false (copy freed) when it did not go.
    bool PostAddress(UINT message, const std::string& address);

    // The tab the user chose (what a click on the strip does).
    void OnTabChanged(int index);
    bool IsListShown() const { return m_listShown; }

    const PointsPaneCards& Cards() const { return m_cards; }
    const PointsPaneRecord& Record() const { return m_record; }
    CCustomTabCtrl& TabStrip() { return m_tabs; }
    CColumnListCtrl& RecordList() { return m_list; }
    CGameHtmlPane* WebPane() { return m_web.get(); }
    int GetRowHeight() const { return m_rowHeight; }
    bool IsTotalOnTable() const { return m_totalOnTableShown; }
    // The last address the opener let the web pane go to.
    const std::string& LastAddress() const { return m_lastAddress; }

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    bool OnSize(UINT type, int cx, int cy) override;
    // Entering the table (WM_USER+33201).
    virtual void OnRefresh(const std::string& address);
    virtual bool IsReEntryOrLooker() const;
    // The application's records of chairs 0 .. count-1 to the rows.
    void AddChairRecords(int count);
    // The list shows the model again: columns, rows and cells.
    void FillList();
    void Navigate(const std::string& address);
    int StripHeight() const;

private:
    bool TakeAddress(WPARAM wp, std::string& address);
    void OnTimer(UINT_PTR id);
    void LayoutChildren(int cx, int cy);
    void DrawTotal(CDC* dc, const RECT& client);

    CCustomTabCtrl m_tabs;
    CColumnListCtrl m_list;
    std::unique_ptr<CGameHtmlPane> m_web;
    CImageList m_rowImages;
    CFont m_regularFont;
    CFont m_boldFont;
    PointsPaneCards m_cards;
    PointsPaneRecord m_record;
    std::set<char*> m_posted;   // heap addresses posted to the pane, not yet taken
    CGameTableView* m_table = nullptr;
    const ICardAreaImages* m_images = nullptr;
    const CGameState* m_state = nullptr;
    TotalOnTableHook m_totalOnTable;
    std::string m_lastAddress;
    bool m_listShown = false;
    bool m_totalOnTableShown = false;
    int m_rowHeight = 0;
    int m_backWidth = 0;
    int m_backHeight = 0;
    int m_listColumns = 0;
};
