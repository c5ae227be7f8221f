/*
 * Tests one request against a table row found by its code, and returns the first problem as text.
 * Size is tested first, then whether the sender waits for a reply, then the zero that ends a text
 * field. No state is kept between calls, so the order in which requests arrive is not judged here.
 */
#include "tools/testserver/GameRequestShapes.h"

#include <cstring>

#include "rules/GameRequests.h"

namespace testserver {

namespace {

// kEither matches neither waiting test below, so such a request passes with or without needReply.
enum class Wait { kYes, kNo, kEither };

struct GameShape {
    int32_t code;
    std::size_t size;  // 0: a play, sized by its count
    Wait wait;
};

constexpr GameShape kGameShapes[] = {
    {kRequestStart, sizeof(TableRequestRecord), Wait::kNo},
    {kRequestQueryTableInfo, sizeof(TableRequestRecord), Wait::kYes},
    {kRequestCallTrump, sizeof(CallTrumpRequest), Wait::kYes},
    {kRequestBury, sizeof(BuryRequest), Wait::kYes},
    {kRequestPlayCards, 0, Wait::kEither},  // the own play waits, another chair's automatic play not
    {kRequestWatchCards, sizeof(TableRequestRecord), Wait::kNo},
    {kRequestWatchPermission, sizeof(WatchPermissionRequest), Wait::kNo},
    {kRequestExchange, sizeof(ExchangeRequest), Wait::kYes},
    {kRequestQuit, sizeof(QuitRequest), Wait::kNo},
    {kRequestQuitReply, sizeof(QuitReply), Wait::kNo},
    {kRequestReportTimeout, sizeof(TimeoutReportRequest), Wait::kNo},
    {kRequestPresenceAnswer, sizeof(PresenceAnswerRequest), Wait::kNo},
};

}  // namespace

std::string CheckGameRequest(int32_t code, const Bytes& data, bool needReply)
{
    for (const GameShape& shape : kGameShapes) {
        if (shape.code != code)
            continue;
        const std::string what = "request " + std::to_string(code) + ": ";
        std::size_t expected = shape.size;
        // The length follows from the count inside the record, so a failed read returns before
        // play.count is used.
        if (shape.size == 0) {
            PlayCardsRequest play;
            if (!ReadPlayCardsRequest(data.data(), data.size(), &play))
                return what + std::to_string(data.size()) + " bytes, not a play";
            expected = std::size_t(PlayCardsRequestLength(play.count));
        }
        // Extra bytes fail just as missing ones do. For a quit this also keeps the search for the
        // reason's zero inside the data.
        if (data.size() != expected)
            return what + std::to_string(data.size()) + " bytes, expected " + std::to_string(expected);
        if (shape.wait == Wait::kYes && !needReply)
            return what + "sent without waiting";
        if (shape.wait == Wait::kNo && needReply)
            return what + "waits for a reply it never gets";
        if (code == kRequestQuit &&
            !std::memchr(data.data() + offsetof(QuitRequest, reason), 0, kQuitReasonSize))
            return what + "a reason without its zero";
        if (code == kRequestPlayCards &&
            !std::memchr(data.data() + offsetof(PlayCardsRequest, machineId), 0, kMachineIdSize))
            return what + "a machine id without its zero";
        return std::string();
    }
    // A code without a row passes whatever its size or waiting, so a new request goes unchecked
    // until kGameShapes lists it.
    return std::string();
}

}  // namespace testserver
