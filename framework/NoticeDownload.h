#pragma once
// The room's notice file: where it is fetched from, where it is kept while it
// arrives, and how its blocks are taken. The host comes from the hall's enter
// data: it must make an http or https address with a plain host, or nothing is
// fetched. The file is capped; its first block must begin with "<notify>".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/HallRecords.h"

// The longest notice taken; a longer file is abandoned whole.
constexpr size_t kNoticeMaxBytes = 64 * 1024;
// The download reads this much at a time.
constexpr size_t kNoticeBlockBytes = 1023;
inline constexpr char kNoticeStartTag[] = "<notify>";
constexpr size_t kNoticeStartTagLength = sizeof(kNoticeStartTag) - 1;

// The refresh timer's period in milliseconds; 0 (no timer) for a period of 0
// or less. A long one is held to what a window timer takes.
uint32_t NoticeRefreshPeriodMs(int32_t seconds);

// "/notify/game/%d.txt" with the game id.
std::string NoticePath(int32_t gameId);
// The host field (ended inside its 64 bytes) and the path joined by one '/', with
// "http://" in front unless it begins with a scheme already; empty when that is
// no http or https address with a plain host.
std::string NoticeUrl(const char (&host)[64], std::string_view path);
// The job's own file in the temporary folder: the notice key, the game id, the
// process and the job's serial, so two clients or two jobs never share one.
std::string NoticeLocalFile(std::string_view tempDir, int32_t noticeKey, int32_t gameId, uint32_t processId,
                            uint32_t serial);

// What the download makes of the blocks as they come.
enum class NoticeProgress {
    kMore,       // written so far; read on
    kDone,       // the end came: the whole file is written
    kNotNotice,  // the first block does not begin with "<notify>"
    kTooLong,    // more than kNoticeMaxBytes
};

class CNoticeReceiver {
public:
    // A block of n bytes read (n 0 is the end of the data).
    NoticeProgress Take(const void* block, size_t n);
    size_t Received() const { return m_received; }

private:
    size_t m_received = 0;
    std::string m_head;  // the first bytes, until the start tag could be judged
    bool m_started = false;
};

// The notice text as the chat pane gets it: cut at the first zero byte and
// held to kNoticeMaxBytes.
std::string NoticeText(const void* data, size_t size);
