// The test-deal file read into a fixed deck, and the hand records read from a
// received buffer.
//
// Input: [mode][...]. Mode bit 0 clear: [room for codes][first chair][file bytes]:
// the file is the test deal, read and (when it is a deck) dealt. Bit 0 set:
// [offset][record][bytes]: the bytes, placed at offset 0..7 of an aligned block,
// are read as one of the hand records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>


#include "FuzzSupport.h"
#include "rules/HandRecords.h"
#include "rules/LevelUpRules.h"
#include "transport/ProfileReader.h"
#include "rules/RuleFlags.h"
#include "rules/ServerSettings.h"

namespace {

const int kTractorMinLengths[16] = {0, 0, 2};

// The rules with the client's arguments and their card state open.
class FuzzRules : public CLevelUpRules
{
public:
    FuzzRules()
        : CLevelUpRules(-1, -1, 1, 4, RuleFlags::kGame, 0, 3, 108, 2, 33, 8, 80, 59, 14, 17, kTractorMinLengths, 30, 4,
                        2, 400, 0, 100, 5, 50, 40, 1, 13)
    {
    }
    using CCardGameLogic::m_firstChair;
    using CCardGameLogic::m_handCounts;
    using CCardGameLogic::m_records;
};

FuzzMemoryFile& DealFile()
{
    static FuzzMemoryFile file("test-deal");
    return file;
}

// A path where no file is: the rules read no server settings of this machine.
const std::string& NoSettingsPath()
{
    static const std::string path = DealFile().Path() + "/none";
    return path;
}

void CheckTestDeal(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const int room = data[0] % 130;
    const int firstChair = int(data[1] % 6) - 1;
    DealFile().Write(data + 2, size - 2);

    FuzzRules rules;
    // Exactly the room given, so that a code written past it is a finding.
    std::unique_ptr<int[]> codes(new int[room > 0 ? room : 1]);
    const int n = rules.ReadTestDeal(room > 0 ? codes.get() : nullptr, room);
    if (rules.ReadTestValue(kTestDealMadeKey, 77) != ReadProfileInt(kTestDealSection, kTestDealMadeKey, 77, DealFile().Path().c_str()))
        std::abort();
    if (n == 0)
        return;
    // The whole deck or nothing, and a deck only where the file says it is made.
    if (n != kCardCodeCount || n > room || rules.ReadTestValue(kTestDealMadeKey, 0) == 0)
        std::abort();
    bool seen[kCardCodeCount] = {};
    for (int i = 0; i < n; ++i) {
        if (codes[i] < 0 || codes[i] >= kCardCodeCount || seen[codes[i]])
            std::abort();
        seen[codes[i]] = true;
    }
    // Such a deck builds the records and deals whole hands.
    if (rules.BuildCardRecords(codes.get(), n) != n || rules.CheckDeck() != 1)
        std::abort();
    rules.m_firstChair = firstChair;
    const int bottom = rules.Deal();
    if (firstChair < 0 || firstChair >= 4) {
        if (bottom != -1)
            std::abort();
        return;
    }
    if (bottom != 8)
        std::abort();
    for (int chair = 0; chair < 4; ++chair) {
        if (rules.HandCount(chair) != 25)
            std::abort();
        for (int index = 0; index < kCountArraySize; ++index)
            if (rules.m_handCounts[chair][index] < 0 || rules.m_handCounts[chair][index] > 2)
                std::abort();
    }
    if (rules.CheckDeck() != 1)
        std::abort();
}

template <class Record>
void CheckRecord(const uint8_t* bytes, size_t size)
{
    const Record* view = ViewRecord<Record>(bytes, size);
    const bool aligned = reinterpret_cast<uintptr_t>(bytes) % alignof(Record) == 0;
    if ((view != nullptr) != (size >= sizeof(Record) && aligned))
        std::abort();
    if (view && (static_cast<const void*>(view) != bytes || std::memcmp(view, bytes, sizeof(Record)) != 0))
        std::abort();
    Record out;
    std::memset(&out, 0x5C, sizeof out);
    const bool read = ReadRecord(bytes, size, &out);
    if (read != (size >= sizeof(Record)))
        std::abort();
    if (read ? std::memcmp(&out, bytes, sizeof(Record)) != 0 : reinterpret_cast<const uint8_t*>(&out)[0] != 0x5C)
        std::abort();
    if (ViewRecord<Record>(nullptr, size) || ReadRecord<Record>(nullptr, size, &out) ||
        ReadRecord<Record>(bytes, size, nullptr))
        std::abort();
}

void CheckRecords(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const size_t offset = data[0] % 8;
    const int which = data[1] % 6;
    data += 2;
    size -= 2;
    // An aligned block with the bytes at the offset; its length ends where they end.
    std::unique_ptr<uint8_t[]> block(new uint8_t[offset + size + 1]);
    std::memcpy(block.get() + offset, data, size);
    const uint8_t* bytes = block.get() + offset;
    switch (which) {
    case 0: CheckRecord<StartInfoRecord>(bytes, size); break;
    case 1: CheckRecord<TableInfoRecord>(bytes, size); break;
    case 2: CheckRecord<ResultTablePart>(bytes, size); break;
    case 3: CheckRecord<ResultLevelPart>(bytes, size); break;
    case 4: CheckRecord<ResultGamePart>(bytes, size); break;
    default: CheckRecord<RoundResultRecord>(bytes, size); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog();
    SetServerSettingsPathForTest(NoSettingsPath().c_str());
    SetTestDealPathForTest(DealFile().Path().c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] & 1)
        CheckRecords(data + 1, size - 1);
    else
        CheckTestDeal(data + 1, size - 1);
    return 0;
}
