/*
 * Checks a report-view list control whose columns come from a bar-separated spec string. A spec is
 * stored first and reaches the control when the columns are rebuilt, so the tests set it, rebuild,
 * then read the columns back through the raw list-view and header messages. Title lookup works on
 * the stored spec rather than on the live columns. The fixture creates the list empty under a
 * hidden parent, and the last test attaches to an existing window instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/CColumnListCtrl.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

struct Column {
    std::string text;
    int width;
    int format;
};

// Reads a column back from the control itself, so the tests see what was really inserted. The
// format is masked to its justification bits, because the control may keep other flags in the same
// field.
Column ColumnAt(const CListCtrl& list, int index)
{
    char text[64] = "";
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    EXPECT_TRUE(list.GetColumn(index, &column));
    return Column{text, column.cx, column.fmt & LVCFMT_JUSTIFYMASK};
}

// Counts through the header, which holds one item per column. A list without a header counts as 0.
int ColumnCount(const CListCtrl& list)
{
    HWND header = reinterpret_cast<HWND>(list.SendMessage(LVM_GETHEADER));
    return header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

class ColumnList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateHiddenTopLevel(parent));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 120), &parent, 301));
    }

    // The drag start the header sends for one of its items.
    LRESULT BeginTrack(int item, UINT code = HDN_BEGINTRACKA)
    {
        // The notification goes to the list because a header reports to its parent window. A
        // nonzero answer refuses the drag, 0 lets it start.
        NMHEADERA header{};
        header.hdr.hwndFrom = reinterpret_cast<HWND>(list.SendMessage(LVM_GETHEADER));
        header.hdr.idFrom = 0;
        header.hdr.code = code;
        header.iItem = item;
        header.iButton = 0;
        return list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    }

    // Declared before the list, so it is destroyed after it.
    NotedParent parent;
    CColumnListCtrl list;
};

} // namespace

TEST_F(ColumnList, ScoreListSpecGivesALeftAndACentredColumn)
{
    // Each triple is title, width and format, and the format uses the LVCFMT values: 0 is left, 2
    // is centred.
    list.SetColumnSpec("用户名|110|0|总积分|75|2|");
    EXPECT_EQ(ColumnCount(list), 0); // nothing changes before the rebuild
    list.RebuildColumns();
    ASSERT_EQ(ColumnCount(list), 2);
    const Column first = ColumnAt(list, 0);
    EXPECT_EQ(first.text, "用户名");
    EXPECT_EQ(first.width, 110);
    EXPECT_EQ(first.format, LVCFMT_LEFT);
    const Column second = ColumnAt(list, 1);
    EXPECT_EQ(second.text, "总积分");
    EXPECT_EQ(second.width, 75);
    EXPECT_EQ(second.format, LVCFMT_CENTER);

    // Rebuilding deletes the old columns first.
    list.RebuildColumns();
    ASSERT_EQ(ColumnCount(list), 2);
    EXPECT_EQ(ColumnAt(list, 1).text, "总积分");

    // Columns the owner inserts later do not move the column spec's positions.
    list.InsertColumn(2, "第1局", LVCFMT_CENTER, 40);
    list.InsertColumn(0, "前", LVCFMT_LEFT, 40);
    // The live order is now 前, 用户名, 总积分, 第1局, so the title stands at 2 in the control but at 1 in
    // the spec. The rebuild below removes all four columns and puts back the two of the spec.
    EXPECT_EQ(list.FindColumn("总积分"), 1);
    list.RebuildColumns();
    EXPECT_EQ(ColumnCount(list), 2);
}

TEST_F(ColumnList, IncompleteTriplesTrailingBarAndEmptySpec)
{
    // A column needs three fields. "银子|80" has two and is dropped, while "名字|60|" has three, since
    // its closing bar opens an empty last field that reads as format 0. After a complete triple,
    // the closing bar adds no column.
    struct Case {
        const char* spec;
        int columns;
    } cases[] = {
        {"名字|60|1|银子|80", 1},
        {"名字|60|", 1},
        {"", 0},
        {"用户名|140|0|银子|80|0|级别|60|0|积分|60|0|旁观对象|100|0|", 5},
    };
    for (const Case& c : cases) {
        list.SetColumnSpec(c.spec);
        list.RebuildColumns();
        EXPECT_EQ(ColumnCount(list), c.columns) << c.spec;
    }
    list.SetColumnSpec("名字|60|");
    list.RebuildColumns();
    EXPECT_EQ(ColumnAt(list, 0).format, LVCFMT_LEFT);
    EXPECT_EQ(ColumnAt(list, 0).width, 60);
    list.SetColumnSpec("");
    list.RebuildColumns();
    // With no columns in the spec, even an empty title finds nothing. A null spec gives the same
    // answer below.
    EXPECT_EQ(list.FindColumn("名字"), -1);
    EXPECT_EQ(list.FindColumn(""), -1);
    list.SetColumnSpec(nullptr);
    EXPECT_EQ(list.FindColumn("名字"), -1);
}

TEST_F(ColumnList, FindColumnIgnoresLetterCase)
{
    list.SetColumnSpec("Name|100|0|Score|60|1|");
    EXPECT_EQ(list.FindColumn("score"), 1);
    EXPECT_EQ(list.FindColumn("NAME"), 0);
    // The whole title has to match; a prefix is not enough.
    EXPECT_EQ(list.FindColumn("Nam"), -1);
}

TEST_F(ColumnList, ItemOperations)
{
    list.SetColumnSpec("用户名|110|0|总积分|75|2|");
    list.RebuildColumns();
    // The value 7 appears twice to show that the search answers the first match, index 1.
    const DWORD_PTR data[] = {5, 7, 7, 9};
    for (int i = 0; i < 4; ++i) {
        list.InsertItem(i, "甲");
        list.SetItemData(i, data[i]);
    }
    EXPECT_EQ(list.FindItemByData(7), 1);
    EXPECT_EQ(list.FindItemByData(9), 3);
    EXPECT_EQ(list.FindItemByData(8), -1);

    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    // The answer is 4, the number of items in the list, although two were selected.
    EXPECT_EQ(list.ClearSelection(), 4);
    EXPECT_EQ(list.GetSelectedCount(), 0u);
    EXPECT_EQ(list.GetItemState(2, LVIS_FOCUSED), static_cast<UINT>(LVIS_FOCUSED)); // other states stay

    list.SetExtendedStyle(LVS_EX_GRIDLINES);
    // Adds to the styles already set: the grid lines from the line before must survive.
    list.AddExtendedStyle(LVS_EX_FULLROWSELECT);
    EXPECT_EQ(list.GetExtendedStyle() & (LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT),
              static_cast<DWORD>(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
}

TEST_F(ColumnList, LockedColumnsRefuseTheDragAndNoIndexReachesPastTheFlags)
{
    // 400 triples are cut to the 341 whole ones of the first 1024 fields.
    std::string spec;
    for (int i = 0; i < 400; ++i) spec += "c" + std::to_string(i) + "|20|0|";
    list.SetColumnSpec(spec.c_str());
    list.RebuildColumns();
    ASSERT_EQ(ColumnCount(list), 341);

    // Lock flags exist for columns 0 to 255, fewer than the 341 columns here, so a lock on 256 or
    // -1 is refused.
    EXPECT_TRUE(list.SetColumnLock(1, TRUE));
    EXPECT_TRUE(list.SetColumnLock(255, TRUE));
    EXPECT_FALSE(list.SetColumnLock(256, TRUE));
    EXPECT_FALSE(list.SetColumnLock(-1, TRUE));
    EXPECT_EQ(BeginTrack(1), 1);
    EXPECT_EQ(BeginTrack(1, HDN_BEGINTRACKW), 1);
    EXPECT_EQ(BeginTrack(255), 1);
    // Unlocked columns, columns past the flags and indexes that name no column all let the drag
    // start.
    for (int item : {0, 2, 256, 300, 340, -1, 100000}) EXPECT_EQ(BeginTrack(item), 0) << item;
    EXPECT_TRUE(list.SetColumnLock(1, FALSE));
    EXPECT_EQ(BeginTrack(1), 0);
}

TEST_F(ColumnList, HeaderIsAttachedWhenTheListAlreadyHasOne)
{
    EXPECT_EQ(list.GetListHeader().m_hWnd, nullptr); // a list being created has none yet

    // A plain list view given one column before attaching, so that its header already exists when
    // the control takes it over.
    HWND raw = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | LVS_REPORT, 0, 0, 200, 100, parent.m_hWnd,
                                 reinterpret_cast<HMENU>(302), ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(raw, nullptr);
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<LPSTR>("a");
    column.cx = 50;
    ::SendMessageA(raw, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    CColumnListCtrl attached;
    ASSERT_TRUE(attached.SubclassWindow(raw));
    EXPECT_NE(attached.GetListHeader().m_hWnd, nullptr);
    EXPECT_EQ(attached.GetListHeader().m_hWnd, reinterpret_cast<HWND>(attached.SendMessage(LVM_GETHEADER)));
    EXPECT_EQ(attached.GetListHeader().GetSortColumn(), -1);
    // The last triple is whole without a closing bar. A count of 2 instead of 3 shows that column
    // "a" was deleted.
    attached.SetColumnSpec("x|30|1|y|40|2");
    attached.RebuildColumns(); // the old column goes too
    EXPECT_EQ(ColumnCount(attached), 2);
    EXPECT_EQ(ColumnAt(attached, 0).text, "x");
}
