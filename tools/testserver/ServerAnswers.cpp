/*
 * Chooses the answer for a request code: one set for that code wins, then the built-in version and
 * activity answers, then a plain acceptance. The setters and lookups share this state under
 * m_lock, so answers can be changed while requests are being served. The two parsers at the end
 * turn text specs into the same answers.
 */
#include "tools/testserver/ServerAnswers.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "transport/WireFormat.h"

namespace testserver {

namespace {

// A whole decimal int32 text.
bool ParseInt32(const std::string& text, int32_t& value)
{
    // With an empty text strtoll stops at its start, which is also its end, so the check below
    // would take it as 0.
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // The end test refuses trailing text such as "12x". 2147483648 fits a long long but not an
    // int32, so the range is tested apart from errno.
    if (errno != 0 || end != text.c_str() + text.size() || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = int32_t(parsed);
    return true;
}

}  // namespace

ServerAnswer ServerAnswer::Reply(int32_t code, Bytes data)
{
    ServerAnswer answer;
    answer.code = code;
    answer.data = std::move(data);
    return answer;
}

ServerAnswer ServerAnswer::Text(const std::string& text)
{
    ServerAnswer answer;
    answer.code = kReplyServerText;
    answer.data.assign(text.begin(), text.end());
    // The zero counts as data: "ab" gives 3 bytes, an empty text 1.
    answer.data.push_back(0);
    return answer;
}

ServerAnswer ServerAnswer::Silent()
{
    ServerAnswer answer;
    answer.silent = true;
    return answer;
}

Bytes Int32Data(const std::vector<int32_t>& words)
{
    // The words 1 and 258 become the bytes 1 0 0 0 2 1 0 0.
    Bytes data(words.size() * 4);
    for (std::size_t i = 0; i < words.size(); ++i)
        StoreLeInt32(data.data() + 4 * i, words[i]);
    return data;
}

ServerAnswers::ServerAnswers()
{
    SetVersion(12, 0);
    ActivityListRecord none;
    // RecordData copies the record's raw bytes, any padding included, so the whole record is
    // cleared first.
    std::memset(&none, 0, sizeof(none));
    m_activities = ServerAnswer::Reply(kReplyAccepted, RecordData(none));
}

void ServerAnswers::Set(int32_t code, ServerAnswer answer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A new object replaces the old one instead of changing it, so a caller still holding the
    // earlier answer from Shared keeps it intact.
    m_set[code] = std::make_shared<const ServerAnswer>(std::move(answer));
}

void ServerAnswers::Reset(int32_t code)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_set.erase(code);
}

// An answer given to Set for the version check hides this one until Reset removes it.
void ServerAnswers::SetVersion(int32_t major, int32_t minor)
{
    VersionReplyRecord version;
    std::memset(&version, 0, sizeof(version));
    version.major = major;
    version.minor = minor;
    std::lock_guard<std::mutex> guard(m_lock);
    m_version = ServerAnswer::Reply(kReplyAccepted, RecordData(version));
}

void ServerAnswers::SetVersionWithoutData()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_version = ServerAnswer::Reply(kReplyAccepted);
}

void ServerAnswers::SetActivityList(const ActivityListRecord& record)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_activities = ServerAnswer::Reply(kReplyAccepted, RecordData(record));
}

ServerAnswer ServerAnswers::For(int32_t code) const
{
    return *Shared(code);
}

std::shared_ptr<const ServerAnswer> ServerAnswers::Shared(int32_t code) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_set.find(code);
    if (found != m_set.end())
        return found->second;
    // The built-in answers are copied under the lock because their setters overwrite the members
    // in place; only those in m_set are shared as they are.
    if (code == kRequestCheckVersion)
        return std::make_shared<const ServerAnswer>(m_version);
    if (code == kRequestActiveConfig)
        return std::make_shared<const ServerAnswer>(m_activities);
    return std::make_shared<const ServerAnswer>(ServerAnswer::Reply(kReplyAccepted));
}

// "5=10,1,2" sets code 5 and answers with reply 10 and 8 bytes of data. On failure answer is left
// alone, but code may already be written.
bool ParseAnswerSpec(const std::string& spec, int32_t& code, ServerAnswer& answer)
{
    // The split is at the first equals sign, so a text may hold more of them.
    const std::size_t equals = spec.find('=');
    if (equals == std::string::npos || !ParseInt32(spec.substr(0, equals), code))
        return false;
    const std::string what = spec.substr(equals + 1);
    if (what == "silent") {
        answer = ServerAnswer::Silent();
        return true;
    }
    if (what.rfind("text:", 0) == 0) {
        answer = ServerAnswer::Text(what.substr(5));
        return true;
    }
    std::vector<int32_t> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = what.find(',', start);
        int32_t word = 0;
        // An empty word fails, so "5=" and "5=10," are refused, and words has at least one entry
        // after the loop.
        if (!ParseInt32(what.substr(start, comma == std::string::npos ? std::string::npos : comma - start), word))
            return false;
        words.push_back(word);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    const int32_t reply = words.front();
    words.erase(words.begin());
    answer = ServerAnswer::Reply(reply, Int32Data(words));
    return true;
}

bool ParseVersionSpec(const std::string& spec, ServerAnswers& answers)
{
    if (spec == "none") {
        answers.SetVersionWithoutData();
        return true;
    }
    const std::size_t dot = spec.find('.');
    int32_t major = 0;
    int32_t minor = 0;
    // The split is at the first dot: "12.0" gives 12 and 0, while "1.2.3" fails because "2.3" is
    // not a number. The answers change only when both parts parse.
    if (dot == std::string::npos || !ParseInt32(spec.substr(0, dot), major) || !ParseInt32(spec.substr(dot + 1), minor))
        return false;
    answers.SetVersion(major, minor);
    return true;
}

}  // namespace testserver
