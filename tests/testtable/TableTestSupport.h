#pragma once
// What the table tests share: an outlet that keeps every notice the table sends,
// and a client's request made of a record.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "tools/testserver/TestTable.h"

namespace tabletest {

struct Notice {
    int client;
    int32_t code;
    testserver::Bytes data;
};

class NoticeOutlet : public testserver::ITableOutlet {
public:
    void Notify(int client, int32_t code, const testserver::Bytes& data) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_notices.push_back({client, code, data});
    }
    std::vector<Notice> Notices() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_notices;
    }
    std::size_t Count() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_notices.size();
    }

private:
    mutable std::mutex m_lock;
    std::vector<Notice> m_notices;
};

template <typename Record>
testserver::ServerRequest Request(int client, int32_t code, const Record& record, bool waits = true)
{
    testserver::ServerRequest request;
    request.client = client;
    request.code = code;
    request.needReply = waits;
    request.data = testserver::RecordData(record);
    return request;
}

}  // namespace tabletest
