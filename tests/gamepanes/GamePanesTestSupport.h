#pragma once
// What the game's pane tests share: the skin library stand-in with the skin
// "skin1" beside the test program, player records and the hall's enter data.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "framework/HallPlayerTable.h"
#include "framework/SkinLibrary.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/hallrecords/HallRecordsTestSupport.h"

namespace gamepanestest {

constexpr int32_t kOwnId = 501;
constexpr int32_t kRoomId = 66;
constexpr int32_t kTableNo = 7;

// The stand-in skin library with skin1 loaded, once for the program.
inline CSkinLibrary& TestSkin()
{
    static CSkinLibrary library;
    static const bool loaded = [] {
        const std::string folder = BesideTheProgram("");
        return library.Open(folder + "qvSkin.dll") && library.LoadSkin((folder + "skins\\skin1\\skin.ini").c_str(), 0);
    }();
    EXPECT_TRUE(loaded) << "qvSkin.dll and skins\\skin1 beside the test program";
    return library;
}

inline PlayerRecord Player(int32_t id, int32_t chair, const char* name)
{
    PlayerRecord r = hallrecordstest::MakeRecord(id, chair, name);
    r.score = 100 + id;
    r.silver = 1000 + id;
    return r;
}

inline PlayerRecord Looker(int32_t id, int32_t chair, const char* name)
{
    return hallrecordstest::MakeRecord(id, chair, name, 1);
}

// The records as the hall's enter data; the user sits at (or watches) ownChair of table 7.
inline void StoreRecords(HallPlayerTable& players, std::vector<PlayerRecord> chairs, std::vector<PlayerRecord> others,
                         int32_t ownChair, int32_t looker = 0)
{
    players.SetLaunchSeat(kOwnId, kTableNo, ownChair, looker);
    hallrecordstest::EnterDataBuilder b;
    b.chairs = std::move(chairs);
    b.others = std::move(others);
    const std::vector<uint8_t> bytes = b.Build();
    ASSERT_EQ(players.StoreEnterData(bytes.data(), bytes.size()), EnterDataCheck::kAccepted);
}

// A standard table: the user at chair 0, three other players, two lookers-on
// (one watching chair 0, one chair 2).
inline void StoreStandardTable(HallPlayerTable& players, int32_t looker = 0)
{
    StoreRecords(players,
                 {Player(kOwnId, 0, "我自己"), Player(20, 1, "南宫问天"), Player(30, 2, "东方不败"),
                  Player(40, 3, "A&B<c=255>")},
                 {Looker(60, 0, "西门吹雪"), Looker(70, 2, "独孤求败")}, 0, looker);
}

}  // namespace gamepanestest
