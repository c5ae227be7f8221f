#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "controls/ColumnLockFlags.h"
#include "controls/ColumnSpec.h"

namespace {

std::string Triples(int count, bool trailingBar)
{
    std::string spec;
    for (int i = 0; i < count; ++i) {
        if (i) spec += '|';
        spec += "c" + std::to_string(i) + "|" + std::to_string(10 + i) + "|" + std::to_string(i % 3);
    }
    if (trailingBar) spec += '|';
    return spec;
}

} // namespace

TEST(ColumnSpec, ScoreListSpecGivesTwoColumns)
{
    const auto columns = ColumnSpec("用户名|110|0|总积分|75|2|").Columns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].name, "用户名");
    EXPECT_EQ(columns[0].width, 110);
    EXPECT_EQ(columns[0].format, 0);
    EXPECT_EQ(columns[1].name, "总积分");
    EXPECT_EQ(columns[1].width, 75);
    EXPECT_EQ(columns[1].format, 2);
}

TEST(ColumnSpec, WholeTriplesOnly)
{
    struct Case {
        const char* spec;
        size_t columns;
    } cases[] = {
        {"", 0},
        {"|", 0},
        {"a|10|0|b|20", 1},   // five fields
        {"a|10|", 1},         // the trailing '|' gives the empty third field
        {"a|10", 0},
        {"a|10|1|b|20|2|c", 2},
        {"用户名|140|0|银子|80|0|级别|60|0|积分|60|0|旁观对象|100|0|", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(ColumnSpec(c.spec).Columns().size(), c.columns) << c.spec;
    const auto trailing = ColumnSpec("a|10|").Columns();
    ASSERT_EQ(trailing.size(), 1u);
    EXPECT_EQ(trailing[0].format, 0);
    EXPECT_TRUE(ColumnSpec(nullptr).Columns().empty());
}

TEST(ColumnSpec, AtMost1024FieldsAreRead)
{
    // 341 triples and a trailing '|' are exactly 1024 fields.
    EXPECT_EQ(ColumnSpec(Triples(341, true).c_str()).Columns().size(), 341u);
    // Beyond: the 1024th field is the name of column 342, an incomplete triple.
    const ColumnSpec many(Triples(400, false).c_str());
    const auto columns = many.Columns();
    ASSERT_EQ(columns.size(), 341u);
    EXPECT_EQ(columns.back().name, "c340");
    EXPECT_EQ(columns.back().width, 350);
    EXPECT_EQ(many.Find("c340"), 340);
    EXPECT_EQ(many.Find("c341"), -1);
    EXPECT_EQ(many.Find("c399"), -1);
}

TEST(ColumnSpec, NumbersReadLikeDecimalIntegersAndHeldInRange)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},           {"  42", 42},          {"\t5", 5},          {"-7", -7},
        {"+3px", 3},          {"", 0},               {"abc", 0},          {"- 4", 0},
        {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN}, {"-99999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadDecimalField(c.text), c.value) << c.text;
    EXPECT_EQ(ReadDecimalField(nullptr), 0);
    const auto columns = ColumnSpec("a|99999999999|1").Columns();
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].width, INT_MAX);
}

TEST(ColumnSpec, FindIgnoresTheCaseOfAsciiLetters)
{
    const ColumnSpec spec("Name|100|0|Score|60|1|用户名|80|0|");
    EXPECT_EQ(spec.Find("Name"), 0);
    EXPECT_EQ(spec.Find("SCORE"), 1);
    EXPECT_EQ(spec.Find("score"), 1);
    EXPECT_EQ(spec.Find("用户名"), 2);
    EXPECT_EQ(spec.Find("100"), -1); // widths are not names
    EXPECT_EQ(spec.Find("Scor"), -1);
    EXPECT_EQ(spec.Find(""), -1);
    EXPECT_EQ(spec.Find(nullptr), -1);
    EXPECT_EQ(ColumnSpec("").Find(""), -1);
    EXPECT_EQ(ColumnSpec("").Find("Name"), -1);
    // The first of two equal names.
    EXPECT_EQ(ColumnSpec("a|1|0|A|2|0").Find("A"), 0);
}

TEST(ColumnSpec, SecondByteOfADoubleByteCharacterIsNeverFolded)
{
    // 0x81 0x41 and 0x81 0x61 are two different characters whose second bytes are 'A' and 'a'.
    const ColumnSpec spec("\x81\x41|10|0|\x81\x61|20|0|");
    EXPECT_EQ(spec.Find("\x81\x41"), 0);
    EXPECT_EQ(spec.Find("\x81\x61"), 1);
    EXPECT_FALSE(EqualIgnoringCase936("\x81\x41", "\x81\x61"));
    EXPECT_TRUE(EqualIgnoringCase936("x\x81\x41Y", "X\x81\x41y"));
    // A lead byte without its second byte stands alone, and nothing is read past the end.
    EXPECT_TRUE(EqualIgnoringCase936("ab\x81", "AB\x81"));
    EXPECT_FALSE(EqualIgnoringCase936("ab\x81", "ab"));
    EXPECT_FALSE(EqualIgnoringCase936("ab", "ab\x81"));
    // A byte after a lead byte that cannot be a second byte is folded on its own.
    EXPECT_TRUE(EqualIgnoringCase936("\x81" "1A", "\x81" "1a"));
}

TEST(ColumnLockFlags, OnlyIndexesOfTheFlagsAreLockedReadOrWritten)
{
    ColumnLockFlags locks;
    EXPECT_TRUE(locks.Set(0, true));
    EXPECT_TRUE(locks.Set(255, true));
    for (int bad : {256, 340, -1, 1 << 30}) {
        EXPECT_FALSE(locks.Set(bad, true)) << bad;
        EXPECT_FALSE(locks.IsLocked(bad)) << bad;
    }
    EXPECT_TRUE(locks.IsLocked(0));
    EXPECT_TRUE(locks.IsLocked(255));
    EXPECT_FALSE(locks.IsLocked(1));
    EXPECT_TRUE(locks.Set(0, false));
    EXPECT_FALSE(locks.IsLocked(0));
}
