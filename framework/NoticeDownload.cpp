/*
 * Works out where a notice comes from and goes to, and judges its bytes on the way. The path from
 * NoticePath is joined to the host by NoticeUrl, which returns an address only once ParseWebUrl
 * accepts it. CNoticeReceiver counts and checks blocks but keeps just the start tag's bytes, so
 * its caller has to write the data. NoticeText later turns the stored bytes into text.
 */
#include "framework/NoticeDownload.h"

#include <cstdio>
#include <cstring>

#include "framework/UrlParts.h"
#include "transport/Log.h"

namespace {

// The longest period a window timer takes, in seconds.
constexpr int32_t kMaxRefreshSeconds = 0x7FFFFFFF / 1000;

}  // namespace

uint32_t NoticeRefreshPeriodMs(int32_t seconds)
{
    if (seconds <= 0)
        return 0;
    // Held before the multiplication: 2147483 seconds give 2147483000 ms, which still fits a
    // signed 32-bit value.
    if (seconds > kMaxRefreshSeconds)
        seconds = kMaxRefreshSeconds;
    return uint32_t(seconds) * 1000u;
}

std::string NoticePath(int32_t gameId)
{
    char path[64];
    std::snprintf(path, sizeof(path), "/notify/game/%d.txt", int(gameId));
    return path;
}

std::string NoticeUrl(const char (&host)[64], std::string_view path)
{
    const size_t length = strnlen(host, sizeof(host));
    // A length of 64 means the field holds no zero byte, so its text has no known end.
    if (length == 0 || length == sizeof(host))
        return std::string();
    std::string url(host, length);
    // One slash between them, whichever side brings it.
    if (!url.empty() && url.back() == '/')
        url.pop_back();
    if (path.empty() || path.front() != '/')
        url += '/';
    url += path;
    if (!UrlStartsWithNoCase(url, "http://") && !UrlStartsWithNoCase(url, "https://"))
        url = "http://" + url;
    WebUrl parsed;
    const WebUrlError error = ParseWebUrl(url, parsed);
    if (error != WebUrlError::kNone) {
        LogWrite("Notice address refused: %s", WebUrlErrorText(error));
        return std::string();
    }
    return url;
}

std::string NoticeLocalFile(std::string_view tempDir, int32_t noticeKey, int32_t gameId, uint32_t processId,
                            uint32_t serial)
{
    char name[96];
    std::snprintf(name, sizeof(name), "%d_%d_%u_%u.txt", int(noticeKey), int(gameId), unsigned(processId),
                  unsigned(serial));
    return std::string(tempDir) + name;
}

NoticeProgress CNoticeReceiver::Take(const void* block, size_t n)
{
    // A refused block is not added to m_received, which therefore never passes the cap, and this
    // subtraction cannot wrap.
    if (n > kNoticeMaxBytes - m_received)
        return NoticeProgress::kTooLong;
    if (!m_started && n > 0) {
        // The tag may come split over blocks: after a first block of 3 bytes, 5 more are wanted.
        const size_t want = kNoticeStartTagLength - m_head.size();
        m_head.append(static_cast<const char*>(block), n < want ? n : want);
        if (m_head.size() == kNoticeStartTagLength) {
            if (!UrlEqualsNoCase(m_head, kNoticeStartTag))
                return NoticeProgress::kNotNotice;
            m_started = true;
        }
    }
    m_received += n;
    if (n > 0)
        return NoticeProgress::kMore;
    // The end: a file shorter than its start tag is no notice.
    return m_started ? NoticeProgress::kDone : NoticeProgress::kNotNotice;
}

std::string NoticeText(const void* data, size_t size)
{
    if (!data)
        return std::string();
    if (size > kNoticeMaxBytes)
        size = kNoticeMaxBytes;
    const char* text = static_cast<const char*>(data);
    return std::string(text, strnlen(text, size));
}
