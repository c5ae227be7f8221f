/*
 * Decides what the client does with the hall's records and builds the texts that go with them. An
 * arriving user is written into the player table, while a quit notice is only judged against the
 * frame's state and the decision returned for the caller to carry out. A signature answer passes
 * through OpenHallCopyData and HallRecordFrom to the waiting requests, and AddHallSignQuery puts a
 * signature on a web address. The player table and the requests belong to the caller; no state is
 * kept here.
 */
#include "framework/HallMessages.h"

#include <cstdio>
#include <vector>

#include "framework/HallLaunchLine.h"
#include "framework/HallPlayerTable.h"
#include "framework/HallSignRequests.h"
#include "framework/UrlParts.h"
#include "transport/Log.h"

int StoreArrivedUser(HallPlayerTable& players, const PlayerRecord& record)
{
    // User id 0 marks a free record in the search below, so a record stored with it would count as
    // free again.
    if (record.userId == 0 || record.chair < -1 || record.chair >= kRecordChairs) {
        LogWrite("hall: arriving user's record dropped (user %d, chair %d)", int(record.userId), int(record.chair));
        return -1;
    }
    int target = -1;
    // The search goes on after a free record is found, because the user may already stand further
    // down: with record 2 free and the user in record 5, the result is 5. Stopping early would
    // store the user twice.
    for (int i = 0; i < kMaxOtherUsers; ++i) {
        const PlayerRecord* other = players.OtherRecord(i);
        if (other && other->userId == record.userId) {
            target = i;
            break;
        }
        if (target < 0 && other && other->userId == 0)
            target = i;
    }
    if (target < 0) {
        LogWrite("hall: arriving user %d dropped, every other record is taken", int(record.userId));
        return -1;
    }
    PlayerRecord* slot = players.OtherRecord(target);
    *slot = record;
    // The texts are ended in the stored copy, since the record passed in is const.
    TerminatePlayerTexts(*slot);
    return target;
}

HallQuitDecision JudgeHallQuitNotice(const HallQuitNotice& notice, const HallQuitContext& context)
{
    HallQuitDecision decision;
    // The default decision is a refusal. The test for 0 keeps a notice with window 0 from matching
    // a frame that has no hall window.
    if (!context.tableLive || context.hallWindow == 0 || notice.hallWindow != context.hallWindow ||
        notice.tableNumber != context.tableNumber)
        return decision;
    decision.accepted = true;
    decision.userId = notice.userId;
    decision.chair = notice.chair;
    // A stand-up for a chair that is no chair would only be refused by the server.
    decision.standUp = !context.lookerOn && notice.chair >= 0 && notice.chair < kRecordChairs;
    return decision;
}

std::string OpponentQuitText(const HallPlayerTable& players, int32_t chair)
{
    const std::string name = players.GetChairDisplayName(chair);
    char text[128];
    // Holding the name to 64 bytes, cut on a character boundary, leaves room in the 128-byte
    // buffer for the rest of the sentence.
    std::snprintf(text, sizeof(text), kTextOpponentQuit, name.substr(0, ShownTextLength(name.c_str(), 64)).c_str());
    return text;
}

std::string EncodeQueryValue(std::string_view value)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // As unsigned char, a byte of 0x80 or more stays positive and c >> 4 stays a valid index into
    // kHex: 0xB5 becomes "%B5", and '&' becomes "%26".
    for (unsigned char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string AddHallSignQuery(std::string_view url, int32_t userId, std::string_view signature)
{
    char id[16];
    std::snprintf(id, sizeof(id), "%d", int(userId));
    const std::string query = std::string("uid=") + id + "&sign=" + EncodeQueryValue(signature);
    return AppendQueryString(url, query);
}

bool TakeHallSignAnswer(const CHallCopyDataCipher& cipher, uint64_t sender, int32_t hallWindow, uint32_t kind,
                        const void* data, size_t length, CHallSignRequests& requests, HallCopyDataCheck* check)
{
    std::vector<uint8_t> plain;
    const HallCopyDataCheck result = OpenHallCopyData(cipher, HallCopyDataReceiver::kWaitingDialog, sender,
                                                      hallWindow, kind, data, length, plain);
    // Set before the refusal is handled, so the caller learns the result either way.
    if (check)
        *check = result;
    if (result != HallCopyDataCheck::kAccepted) {
        // Another kind is simply not this dialog's business, so it is turned down without a log
        // entry.
        if (result != HallCopyDataCheck::kOtherKind)
            LogWrite("hall: signature answer of %u bytes refused: %s", unsigned(length), HallCopyDataCheckText(result));
        return false;
    }
    const HallSignAnswer answer = HallRecordFrom<HallSignAnswer>(plain);
    // The field's size goes along because the received text may fill the field without an ending
    // zero.
    if (!requests.Answer(answer.token, answer.userId, answer.sign, sizeof(answer.sign))) {
        LogWrite("hall: signature answer for no waiting request");
        return false;
    }
    return true;
}
