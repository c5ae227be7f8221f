#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/HallRecords.h"
#include "tests/table/TableTestSupport.h"

using tabletest::MakeUser;
using tabletest::TableProbe;
using tabletest::WordAt;

namespace {

// A seat list whose briefs carry recognisable values.
SeatListRecord MakeSeatList(std::initializer_list<int> ids)
{
    SeatListRecord list;
    std::memset(&list, 0, sizeof list);
    list.tableNumber = 3;
    int i = 0;
    for (int id : ids) {
        list.userIds[i] = id;
        PlayerBriefEntry& e = list.entries[i];
        e.brief.userId = id;
        e.brief.status = 5;
        e.brief.tableNumber = 3;
        e.brief.chair = i;
        e.brief.recordWord68 = 40 + i;
        e.brief.portrait = 50 + i;
        e.brief.clothing = 60 + i;
        std::strcpy(e.brief.name, "real name");
        std::strcpy(e.brief.secondName, "real");
        e.brief.silver = 123456;
        e.brief.score = 9999;
        e.brief.recordWords120[4] = 3600;
        std::memset(e.tail, 0xAB, sizeof e.tail);
        ++i;
    }
    list.count = i;
    return list;
}

// A table that says how big its table info is and marks where it was written.
class InfoProbe : public TableProbe {
public:
    int GetTableInfoSize() override { return 100; }
    int FillTableInfo(void* buffer, int size, int chair, int omitHand) override
    {
        std::memset(buffer, 0x5A, static_cast<size_t>(size));
        tabletest::SetWordAt(buffer, 0, chair);
        tabletest::SetWordAt(buffer, 4, omitHand);
        infoSize = size;
        return 1;
    }
    int infoSize = 0;
};

}  // namespace

TEST(AnonymousList, NamesByChair)
{
    TableProbe t;
    const char* marks[] = {"【甲】", "【乙】", "【丙】", "【丁】", "【戊】", "【己】", "【庚】", "【辛】"};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(t.GetAnonymousName(c), std::string("游戏玩家") + marks[c]) << c;
    EXPECT_EQ(t.GetAnonymousName(2), "游戏玩家【丙】");
    EXPECT_EQ(t.GetAnonymousName(8), "游戏玩家【-】");
    EXPECT_EQ(t.GetAnonymousName(-1), "游戏玩家【-】");
    // Code page 936: two bytes a character, well inside a 32-byte name.
    EXPECT_EQ(t.GetAnonymousName(0).size(), 14u);
}

TEST(AnonymousList, OtherPlayersGetMadeUpLooks)
{
    TableProbe t;
    SeatListRecord list = MakeSeatList({11, 12, 0, 14});
    const SeatListRecord before = list;
    // Entry 1: flag, the +20 word, portrait, the +28 word, clothing; then entry 3.
    t.random.values = {95, 1, 106, 90, 185, 10, 3, 5, 0, 186};
    EXPECT_EQ(t.FillAnonymousPlayers(&list, 1, 0), 1);

    // The viewer's own entry and the empty one stay.
    EXPECT_EQ(std::memcmp(&list.entries[0], &before.entries[0], sizeof list.entries[0]), 0);
    EXPECT_EQ(std::memcmp(&list.entries[2], &before.entries[2], sizeof list.entries[2]), 0);

    const PlayerBrief& b1 = list.entries[1].brief;
    EXPECT_EQ(b1.userId, 12);
    EXPECT_EQ(b1.flags, 1);
    EXPECT_EQ(b1.status, 5);
    EXPECT_EQ(b1.tableNumber, 3);
    EXPECT_EQ(b1.chair, 1);
    EXPECT_EQ(b1.recordWord68, 1);
    EXPECT_EQ(b1.portrait, 106);
    EXPECT_EQ(b1.recordWord116, 100);
    EXPECT_EQ(b1.clothing, 185);
    EXPECT_EQ(std::string(b1.name), t.GetAnonymousName(1));
    EXPECT_EQ(b1.secondName[0], '\0');
    EXPECT_EQ(b1.silver, 1000);
    EXPECT_EQ(b1.level, 4);
    EXPECT_EQ(b1.score, 100);
    EXPECT_EQ(b1.recordWords120[4], 0);
    EXPECT_EQ(std::memcmp(list.entries[1].tail, before.entries[1].tail, 16), 0);

    const PlayerBrief& b3 = list.entries[3].brief;
    EXPECT_EQ(b3.flags, 0);
    EXPECT_EQ(b3.recordWord68, 1);
    EXPECT_EQ(b3.portrait, 5);
    EXPECT_EQ(b3.recordWord116, 10);
    EXPECT_EQ(b3.clothing, 1);   // 0 is not shown with a +20 word of 1
    EXPECT_EQ(std::string(b3.name), t.GetAnonymousName(3));
    EXPECT_EQ(t.random.draws, 10);
    ASSERT_NE(t.m_pairTable, nullptr);
}

TEST(AnonymousList, CountsBeyondTheRecordAreRefused)
{
    for (int count : {9, 1000, -1}) {
        TableProbe t;
        SeatListRecord list = MakeSeatList({11, 12});
        list.count = count;
        const SeatListRecord before = list;
        EXPECT_EQ(t.FillAnonymousPlayers(&list, 1, 0), 0) << count;
        EXPECT_EQ(std::memcmp(&list, &before, sizeof list), 0) << count;
        EXPECT_EQ(t.FillPairTable(&list, 1, 0), 0) << count;
        EXPECT_EQ(t.m_pairTable, nullptr) << count;
    }
    TableProbe t;
    EXPECT_EQ(t.FillAnonymousPlayers(nullptr, 1, 0), 0);
}

TEST(AnonymousList, APairRowHoldsOneSlotPerChairWhateverTheListClaims)
{
    // Two chairs: the pair table is 2 x 2 x 32 bytes; a full list must not run past row 1.
    TableProbe t(2);
    SeatListRecord list = MakeSeatList({11, 12, 13, 14, 15, 16, 17, 18});
    EXPECT_EQ(t.FillPairTable(&list, 1, 1), 1);
    EXPECT_EQ(WordAt(t.m_pairTable.get(), 64 + 32 + 4), 51);   // row 1, slot 1: portrait
    EXPECT_EQ(t.FillPairTable(&list, 1, 2), 0);                // no such chair
    EXPECT_EQ(t.FillPairTable(&list, 1, -1), 0);
    EXPECT_EQ(t.FillPairTable(&list, 0, 1), 0);                // the word asks for nothing
    // A full list through the looks fill: entries for chairs beyond the table are still made up.
    EXPECT_EQ(t.FillAnonymousPlayers(&list, 1, 1), 1);
    EXPECT_EQ(std::string(list.entries[7].brief.name), t.GetAnonymousName(7));
}

TEST(AnonymousList, EnterReplyFromThePairTable)
{
    InfoProbe t;
    for (int c = 0; c < 4; ++c) ASSERT_EQ(t.SeatPlayer(MakeUser(11 + c), c), 1);
    t.m_chairState[0] = 0x1;
    t.m_chairState[2] = 0x3;
    std::vector<unsigned char> buffer(60 + 4 * 136 + 100, 0xEE);
    EXPECT_EQ(t.FillAnonymousFromPairs(buffer.data(), static_cast<int>(buffer.size()), 77, 3, 2, 0), 0);   // no pairs yet

    SeatListRecord list = MakeSeatList({11, 12, 13, 14});
    t.random.values = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(t.FillAnonymousPlayers(&list, 1, 2), 1);   // viewer at chair 2 keeps his own looks

    t.random.values = {95, 5, 0, 7, 0, 8, 0, 9};
    const int size = static_cast<int>(buffer.size());
    ASSERT_EQ(t.FillAnonymousFromPairs(buffer.data(), size, 77, 3, 2, 1), 60 + 4 * 136 + 100);
    const unsigned char* bytes = buffer.data();
    EXPECT_EQ(WordAt(bytes, 0), 77);
    EXPECT_EQ(WordAt(bytes, 4), 3);
    EXPECT_EQ(WordAt(bytes, 8), 4);
    EXPECT_EQ(WordAt(bytes, 12), 0x1);
    EXPECT_EQ(WordAt(bytes, 20), 0x3);
    EXPECT_EQ(WordAt(bytes, 44), 0);

    const unsigned char* e0 = bytes + 60;
    EXPECT_EQ(WordAt(e0, 0), 11);
    EXPECT_EQ(WordAt(e0, 4), 1);
    EXPECT_EQ(WordAt(e0, 8), 0x1);
    EXPECT_EQ(WordAt(e0, 12), 3);
    EXPECT_EQ(WordAt(e0, 16), 0);
    EXPECT_EQ(WordAt(e0, 20), 0);    // made-up looks of entry 0, as the viewer saw them
    EXPECT_EQ(WordAt(e0, 24), 0);
    EXPECT_EQ(WordAt(e0, 28), 15);
    EXPECT_EQ(WordAt(e0, 32), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e0 + 36)), t.GetAnonymousName(0));
    EXPECT_EQ(WordAt(e0, 84), 1000);
    EXPECT_EQ(WordAt(e0, 88), 4);
    EXPECT_EQ(WordAt(e0, 92), 100);
    EXPECT_EQ(WordAt(e0, 120), 0);
    const unsigned char* e2 = bytes + 60 + 2 * 136;
    EXPECT_EQ(WordAt(e2, 20), 42);   // the viewer's own entry was not made up
    EXPECT_EQ(WordAt(e2, 24), 52);
    EXPECT_EQ(WordAt(e2, 32), 62);

    // The table info follows the entries for the viewer's chair.
    const unsigned char* info = bytes + 60 + 4 * 136;
    EXPECT_EQ(t.infoSize, 100);
    EXPECT_EQ(WordAt(info, 0), 2);
    EXPECT_EQ(WordAt(info, 4), 1);
    EXPECT_EQ(info[99], 0x5A);

    // A buffer one byte short, or a viewer without a chair, is refused untouched.
    std::vector<unsigned char> small(size - 1, 0xEE);
    EXPECT_EQ(t.FillAnonymousFromPairs(small.data(), size - 1, 77, 3, 2, 1), 0);
    EXPECT_EQ(small[0], 0xEE);
    EXPECT_EQ(t.FillAnonymousFromPairs(buffer.data(), size, 77, 3, 4, 1), 0);
    EXPECT_EQ(t.FillAnonymousFromPairs(buffer.data(), -5, 77, 3, 2, 1), 0);
}

TEST(AnonymousList, EntriesOnlyForChairsWithAPlayer)
{
    TableProbe t;
    ASSERT_EQ(t.SeatPlayer(MakeUser(11), 0), 1);
    ASSERT_EQ(t.SeatPlayer(MakeUser(13), 2), 1);
    SeatListRecord list = MakeSeatList({11, 0, 13, 0});
    ASSERT_EQ(t.FillAnonymousPlayers(&list, 1, 0), 1);
    std::vector<unsigned char> buffer(60 + 2 * 136, 0xEE);
    // Two players: two entries, for chairs 0 and 1; chair 1 is empty and stays cleared.
    ASSERT_EQ(t.FillAnonymousFromPairs(buffer.data(), static_cast<int>(buffer.size()), 1, 3, 0, 0), 60 + 2 * 136);
    EXPECT_EQ(WordAt(buffer.data(), 8), 2);
    EXPECT_EQ(WordAt(buffer.data(), 60), 11);
    EXPECT_EQ(WordAt(buffer.data(), 60 + 136), 0);
    EXPECT_EQ(WordAt(buffer.data(), 60 + 136 + 36), 0);
}
