#pragma once
// What the test server answers to each request code. Unless told otherwise it
// accepts (reply 10, no data), answers the version check with its version (12.0 at
// first) and the activity list with an empty list. Requests sent without waiting
// get no answer whatever is set.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "transport/GameRequestRecords.h"

namespace testserver {

using Bytes = std::vector<std::uint8_t>;

struct ServerAnswer {
    bool silent = false;  // never answer: the client's wait runs out
    int32_t code = kReplyAccepted;
    Bytes data;

    static ServerAnswer Reply(int32_t code, Bytes data = {});
    // Reply code 60031 with the text and its terminating zero.
    static ServerAnswer Text(const std::string& text);
    static ServerAnswer Silent();
};

// Little-endian int32 words as reply data.
Bytes Int32Data(const std::vector<int32_t>& words);

template <typename Record>
Bytes RecordData(const Record& record)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&record);
    return Bytes(p, p + sizeof(record));
}

class ServerAnswers {
public:
    ServerAnswers();

    void Set(int32_t code, ServerAnswer answer);
    // Back to the default answer.
    void Reset(int32_t code);
    void SetVersion(int32_t major, int32_t minor);
    // The version check is accepted with no data at all.
    void SetVersionWithoutData();
    void SetActivityList(const ActivityListRecord& record);

    ServerAnswer For(int32_t code) const;
    // The same answer shared, so that a large one is not copied for each request.
    std::shared_ptr<const ServerAnswer> Shared(int32_t code) const;

private:
    mutable std::mutex m_lock;
    std::map<int32_t, std::shared_ptr<const ServerAnswer>> m_set;
    ServerAnswer m_version;
    ServerAnswer m_activities;
};

// "CODE=silent", "CODE=text:TEXT" or "CODE=REPLY[,WORD...]" (decimal words as
// data). False for anything else.
bool ParseAnswerSpec(const std::string& spec, int32_t& code, ServerAnswer& answer);
// "MAJOR.MINOR", or "none" for an answer without data.
bool ParseVersionSpec(const std::string& spec, ServerAnswers& answers);

}  // namespace testserver
