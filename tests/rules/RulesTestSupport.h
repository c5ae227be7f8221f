/*
 * Gives the rules tests a controlled environment: temporary files, a redirected settings path and
 * a rules object whose inner state they can read and set. A test derived from the fixture gets a
 * fresh settings path before its body runs, and the path names no file until something is written
 * to it, so settings on the host machine do not affect the results. The probe class republishes
 * inherited members through using-declarations, adding no state of its own. Its default
 * constructor supplies one fixed set of rule arguments, while the inherited constructors let a
 * test change a single one, such as the flags.
 */
#pragma once
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "rules/LevelUpRules.h"
#include "rules/RuleFlags.h"
#include "rules/ServerSettings.h"

namespace rulestest {

// The process id goes into temporary file names so that test programs running at the same time do
// not share a file.
inline int ProcessId()
{
#ifdef _WIN32
    return _getpid();
#else
    // The cast gives both platform branches the same int result, since the POSIX call returns its
    // own integer type.
    return static_cast<int>(getpid());
#endif
}

// A unique path in the temporary directory; the file is removed at scope end.
class TempFile {
public:
    // Only the name is built here and no file is created, so an instance made from a tag alone
    // stands for a missing file until Write is called.
    explicit TempFile(const std::string& tag)
    {
        // The constructor is inline, so the whole program shares this one counter across its
        // source files. Being atomic, it also gives different numbers to instances built on
        // different threads.
        static std::atomic<int> counter{0};
        // The tag is only for the reader; uniqueness comes from the process id and the counter.
        // With tag "settings", process 412 and a first instance, the name is
        // hzq_rules_settings_412_1.ini.
        auto name = "hzq_rules_" + tag + "_" + std::to_string(ProcessId()) + "_" + std::to_string(++counter) + ".ini";
        m_path = (std::filesystem::temp_directory_path() / name).string();
    }
    // Delegating first sets the path that Write needs. The object also counts as constructed from
    // then on, so its destructor still runs if writing throws.
    TempFile(const std::string& tag, const std::string& contents) : TempFile(tag) { Write(contents); }
    ~TempFile()
    {
        std::error_code ignored;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        // A file that was never written, or is already gone, is not an error.
        std::filesystem::remove(m_path, ignored);
    }
    // A copy would hold the same path, and whichever object died first would delete the file under
    // the other. Declaring the copy operations also keeps the compiler from adding moves.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void Write(const std::string& contents) const
    {
        // Mode "wb" empties an existing file, so a second Write replaces the contents instead of
        // adding to them. Binary mode keeps line endings exactly as the test gave them.
        std::FILE* f = std::fopen(m_path.c_str(), "wb");
        if (!f) return;
        // The explicit size lets contents hold zero bytes, and an empty string produces an
        // existing file of length 0, which differs from no file at all.
        std::fwrite(contents.data(), 1, contents.size(), f);
        std::fclose(f);
    }
    // The reference is good only while this object lives, and so is a c_str() pointer taken from
    // it.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Points the server settings reads at a file of the test's own for its scope.
class ScopedServerSettings {
public:
    explicit ScopedServerSettings(const std::string& path) { SetServerSettingsPathForTest(path.c_str()); }
    // The end of the scope passes null and does not bring back an earlier path, so these scopes
    // must not be nested: after an inner one ends, the outer one's path is no longer set.
    ~ScopedServerSettings() { SetServerSettingsPathForTest(nullptr); }
    // A copy would reset the path when it was destroyed, while the original scope was still meant
    // to be active.
    ScopedServerSettings(const ScopedServerSettings&) = delete;
    ScopedServerSettings& operator=(const ScopedServerSettings&) = delete;
};

// The minimum tractor lengths every client check passes: two or more adjacent pairs.
inline const int kClientTractorMinLengths[16] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The rules object with its state open to the tests.
class ProbeRules : public CLevelUpRules {
public:
    using CLevelUpRules::CLevelUpRules;

    // The arguments of every client check.
    explicit ProbeRules(const int* tractorMinLengths = kClientTractorMinLengths)
        : CLevelUpRules(-1, -1, 1, 4, RuleFlags::kGame, 0, 3, 108, 2, 33, 8, 80, 59, 14, 17, tractorMinLengths, 30,
                        4, 2, 400, 0, 100, 5, 50, 40, 1, 13)
    {
    }

    using CLevelUpRules::SuitOfIndex;
    using CLevelUpRules::RankOfIndex;

    using CTableLogic::m_roomId;
    using CTableLogic::m_tableNumber;
    using CTableLogic::m_levelIndexFactor;
    using CTableLogic::m_chairCount;
    using CTableLogic::m_ruleFlags;
    using CTableLogic::m_tableWord;
    using CTableLogic::m_chairLimit;
    using CTableLogic::m_users;
    using CTableLogic::m_lookers;
    using CTableLogic::m_chairPlayer;
    using CTableLogic::m_startParams;
    using CTableLogic::m_scoreBase;
    using CTableLogic::m_silverBase;
    using CTableLogic::m_roundNumber;
    using CTableLogic::m_banker;
    using CTableLogic::m_team;
    using CTableLogic::m_newHandMode;
    using CTableLogic::m_joinTime;
    using CTableLogic::m_dice;
    using CTableLogic::m_status;
    using CTableLogic::m_currentChair;
    using CTableLogic::m_currentChairClock;
    using CTableLogic::m_handStartTime;
    using CTableLogic::m_thinkTimeTotal;
    using CTableLogic::m_eventCounter;
    using CTableLogic::m_endFlags;
    using CTableLogic::m_trickPoints;
    using CTableLogic::m_rebateAmount;
    using CTableLogic::m_chairState;
    using CTableLogic::m_savedResultChair;

    using CCardGameLogic::m_records;
    using CCardGameLogic::m_cards;
    using CCardGameLogic::m_packs;
    using CCardGameLogic::m_handListSize;
    using CCardGameLogic::m_bottomCards;
    using CCardGameLogic::m_indexSpace;
    using CCardGameLogic::m_indexesPerSuit;
    using CCardGameLogic::m_orderSize;
    using CCardGameLogic::m_tractorMinLengths;
    using CCardGameLogic::m_thinkSeconds;
    using CCardGameLogic::m_tableClockA;
    using CCardGameLogic::m_tableClockB;
    using CCardGameLogic::m_highestBid;
    using CCardGameLogic::m_lowestBid;
    using CCardGameLogic::m_defaultBid;
    using CCardGameLogic::m_handCounts;
    using CCardGameLogic::m_bottom;
    using CCardGameLogic::m_dealStartIndex;
    using CCardGameLogic::m_firstChair;
    using CCardGameLogic::m_dealBanker;
    using CCardGameLogic::m_turnedCardIndex;
    using CCardGameLogic::m_turnedCardCode;
    using CCardGameLogic::m_bidCount;
    using CCardGameLogic::m_currentBid;
    using CCardGameLogic::m_capturedPoints;
    using CCardGameLogic::m_capturedCount;
    using CCardGameLogic::m_trickPointAccumulator;
    using CCardGameLogic::m_playsInTrick;

    using CTrumpGameLogic::m_trumpCallSeconds;
    using CTrumpGameLogic::m_burySeconds;
    using CTrumpGameLogic::m_pointsPerLevel;
    using CTrumpGameLogic::m_pointsThreshold;
    using CTrumpGameLogic::m_firstLevel;
    using CTrumpGameLogic::m_lastLevel;
    using CTrumpGameLogic::m_leastRank;
    using CTrumpGameLogic::m_trumpSuit;
    using CTrumpGameLogic::m_level;
    using CTrumpGameLogic::m_chairLevels;
    using CTrumpGameLogic::m_finishedCalling;
    using CTrumpGameLogic::m_callingChair;
    using CTrumpGameLogic::m_calls;
    using CTrumpGameLogic::m_callCount;
    using CTrumpGameLogic::m_winningPlay;
    using CTrumpGameLogic::m_leadCount;
    using CTrumpGameLogic::m_leadClass;
    using CTrumpGameLogic::m_playChairs;
    using CTrumpGameLogic::m_playTypes;
    using CTrumpGameLogic::m_plays;

    using CLevelUpRules::m_bottomNoPlainTrump;
    using CLevelUpRules::m_reservedWord;
    using CLevelUpRules::m_leastBout;
    using CLevelUpRules::m_handsSinceAce;
    using CLevelUpRules::m_randomTrumpRank;
    using CLevelUpRules::m_threePack;
    using CLevelUpRules::m_restartFlag;
    using CLevelUpRules::m_presetDealChair;
    using CLevelUpRules::m_doubleChance;
    using CLevelUpRules::m_exemption;
    using CLevelUpRules::m_quitCounters;
    using CLevelUpRules::m_roundHistory;
    using CLevelUpRules::m_reservedWord2;
    using CLevelUpRules::m_autoPlay;
    using CLevelUpRules::m_lastTrick;
};

// Settings reads go to a file that does not exist unless a test writes it.
class RulesTest : public ::testing::Test {
protected:
    // Must stay declared before m_scope. Members are built in order and destroyed in reverse, so
    // the path exists before it is handed over, and the redirection ends before the file is
    // removed.
    TempFile m_settings{"settings"};
    ScopedServerSettings m_scope{m_settings.Path()};
};

// Card index of a suit and rank.
constexpr int Idx(int suit, int rank)
{
    // Each suit takes 14 slots but ranks run from 1 to 13, so slot 0 of a suit holds no card:
    // Idx(0, 13) is 13, Idx(1, 1) is 15 and 14 stays empty. The six of hearts, suit 2 and rank 5,
    // is 2 * 14 + 5 = 33. Arguments are not checked, and a rank of 14 would land on the next
    // suit's empty slot.
    return suit * 14 + rank;
}

}  // namespace rulestest
