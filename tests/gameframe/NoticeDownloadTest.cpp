// The notice file's address, its own local file, the refresh period and the
// blocks as the download takes them.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/NoticeDownload.h"

namespace {

// Fills the field the way a fixed-size record does: zero padded, and cut at 64 bytes. A text of 64
// characters or more leaves no terminator.
void SetHost(char (&host)[64], const std::string& text)
{
    std::memset(host, 0, sizeof(host));
    std::memcpy(host, text.data(), text.size() < sizeof(host) ? text.size() : sizeof(host));
}

}  // namespace

TEST(NoticeDownload, AddressIsAnHttpAddressWithAPlainHostOrNothing)
{
    struct Case {
        std::string host;
        std::string url;
    };
    const Case cases[] = {
        {"127.0.0.1:8080", "http://127.0.0.1:8080/notify/game/7.txt"},
        {"notice.example", "http://notice.example/notify/game/7.txt"},
        {"HTTP://notice.example", "HTTP://notice.example/notify/game/7.txt"},
        {"https://notice.example", "https://notice.example/notify/game/7.txt"},
        {"notice.example/", "http://notice.example/notify/game/7.txt"},
        {"", ""},
        {"file://c:/x", ""},
        {"javascript:alert(1)", ""},
        {"bad host", ""},
        {"user@host", ""},
        {"host\"quote", ""},
        {std::string(64, 'a'), ""},  // no terminator inside the field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        char host[64];
        SetHost(host, c.host);
        EXPECT_EQ(NoticeUrl(host, NoticePath(7)), c.url);
    }
    EXPECT_EQ(NoticePath(-3), "/notify/game/-3.txt");
}

TEST(NoticeDownload, EveryJobHasItsOwnFileAndTheRefreshPeriodStartsNoTimerWhenNotPositive)
{
    const std::string a = NoticeLocalFile("C:\\temp\\", 5, 7, 100, 1);
    EXPECT_EQ(a, "C:\\temp\\5_7_100_1.txt");
    // Changing just one of the last two numbers already gives another name, so two jobs never
    // write to the same file.
    EXPECT_NE(a, NoticeLocalFile("C:\\temp\\", 5, 7, 100, 2));
    EXPECT_NE(a, NoticeLocalFile("C:\\temp\\", 5, 7, 101, 1));

    EXPECT_EQ(NoticeRefreshPeriodMs(0), 0u);
    EXPECT_EQ(NoticeRefreshPeriodMs(-5), 0u);
    EXPECT_EQ(NoticeRefreshPeriodMs(3), 3000u);
    // INT32_MAX seconds would overflow 32 bits as milliseconds. The period is capped at 2147483
    // seconds, giving 2147483000.
    EXPECT_EQ(NoticeRefreshPeriodMs(INT32_MAX), uint32_t(0x7FFFFFFF / 1000) * 1000u);
}

TEST(NoticeDownload, BlocksAreTakenOnlyForANoticeWithinTheCap)
{
    {
        CNoticeReceiver receiver;
        // The tag is matched without regard to case: 8 bytes of tag and 5 of text make the 13.
        EXPECT_EQ(receiver.Take("<NOTIFY>hello", 13), NoticeProgress::kMore);
        EXPECT_EQ(receiver.Take(" more", 5), NoticeProgress::kMore);
        // An empty block marks the end of the download and adds nothing to the count, which stays
        // at 13 + 5 = 18.
        EXPECT_EQ(receiver.Take(nullptr, 0), NoticeProgress::kDone);
        EXPECT_EQ(receiver.Received(), 18u);
    }
    {
        // The tag split over two blocks.
        CNoticeReceiver receiver;
        // Four bytes can still become the tag, so the receiver has to wait and not refuse yet.
        EXPECT_EQ(receiver.Take("<not", 4), NoticeProgress::kMore);
        EXPECT_EQ(receiver.Take("ify>x", 5), NoticeProgress::kMore);
        EXPECT_EQ(receiver.Take(nullptr, 0), NoticeProgress::kDone);
    }
    {
        CNoticeReceiver receiver;
        // Refused at the first block, without waiting for the end.
        EXPECT_EQ(receiver.Take("<html>not here</html>", 21), NoticeProgress::kNotNotice);
    }
    {
        CNoticeReceiver receiver;
        EXPECT_EQ(receiver.Take("<not", 4), NoticeProgress::kMore);
        EXPECT_EQ(receiver.Take(nullptr, 0), NoticeProgress::kNotNotice) << "shorter than its tag";
    }
    {
        CNoticeReceiver receiver;
        EXPECT_EQ(receiver.Take(nullptr, 0), NoticeProgress::kNotNotice) << "empty";
    }
    {
        CNoticeReceiver receiver;
        // The tag takes 8 bytes, so the first block is exactly one full block long.
        std::string block = "<notify>" + std::string(kNoticeBlockBytes - 8, 'x');
        size_t taken = 0;
        NoticeProgress last = NoticeProgress::kMore;
        // The second condition ends the loop if the receiver never refuses, so a failure shows up
        // as a failed check and not as a hang.
        while (last == NoticeProgress::kMore && taken < 2 * kNoticeMaxBytes) {
            last = receiver.Take(block.data(), block.size());
            taken += block.size();
            // Later blocks carry no tag, as only the start of the notice is checked for it.
            block.assign(kNoticeBlockBytes, 'y');
        }
        EXPECT_EQ(last, NoticeProgress::kTooLong);
        // The block that would pass the cap is not counted.
        EXPECT_LE(receiver.Received(), kNoticeMaxBytes);
    }
}

TEST(NoticeDownload, TextIsCutAtItsFirstZeroAndAtTheCap)
{
    // The 11 bytes are the tag, 'a', the zero and 'b'. The result keeps the 9 before the zero.
    EXPECT_EQ(NoticeText("<notify>a\0b", 11), "<notify>a");
    EXPECT_EQ(NoticeText(nullptr, 5), "");
    const std::string big(kNoticeMaxBytes + 10, 'z');
    EXPECT_EQ(NoticeText(big.data(), big.size()).size(), kNoticeMaxBytes);
}
