/*
 * Checks what the log puts into its file: the stamp and line end, text holding percent signs, the
 * length limit, the file flag and writers on several threads. Each test sets the log up with
 * LogInit, writes, and then reads the whole file back through the fixture. Lines and TextOf take
 * that text apart, and they check the line ends and the stamp as they go. The log's setup outlives
 * a test, so the fixture puts a common one back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "transport/Log.h"
#include "transport/Platform.h"

namespace {

// Each test logs under its own base name in the program's directory and removes the
// file afterwards. Lines are checked against today's file; a test that straddles
// midnight cannot tell which file to read and is skipped.
class LogFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Test names are unique within the fixture, so no two tests share a file name.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_base = std::string("LogTest") + info->name();
        ASSERT_TRUE(GetLocalDateTime(m_day));
        ASSERT_TRUE(GetModuleDirectory(m_directory));
        // Path needs the base name, the day and the directory, so this comes after all three. The
        // line counts below are exact and one test expects no file at all, so a leftover file has
        // to go first.
        std::remove(Path().c_str());
    }

    void TearDown() override
    {
        std::remove(Path().c_str());
        LogInit("HZQLog", kLogDefaultFlags);
    }

    std::string Path() const
    {
        char date[16];
        // Year, month and day run together, padded with zeros to eight digits.
        std::snprintf(date, sizeof(date), "%04d%02d%02d", m_day.year, m_day.month, m_day.day);
        return m_directory + m_base + date + ".log";
    }

    bool SameDay() const
    {
        LocalDateTime now;
        return GetLocalDateTime(now) && now.year == m_day.year && now.month == m_day.month && now.day == m_day.day;
    }

    std::string Contents() const
    {
        // Binary mode keeps CR LF as two bytes on platforms that would otherwise turn it into one.
        std::ifstream in(Path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    bool Exists() const
    {
        std::ifstream in(Path(), std::ios::binary);
        return in.good();
    }

    std::string m_base;
    std::string m_directory;
    LocalDateTime m_day;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Text without its line end never becomes a line. For "a\r\nb\r\n" the start moves 0, 3, 6 and
    // ends at the size; for "a\r\nb" it stays at 3 of 4 and the check below fails.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

// The group catches everything after the stamp and its two spaces. The dot matches neither CR nor
// LF, so a stray one inside a line fails the match.
const std::regex kStamp("^\\d{4}/\\d{2}/\\d{2}  \\d{2}:\\d{2}:\\d{2}  (.*)$");

std::string TextOf(const std::string& line)
{
    std::smatch m;
    EXPECT_TRUE(std::regex_match(line, m, kStamp)) << line;
    // After a failed match there are no groups, so the caller gets an empty string instead of
    // reading group 1.
    return m.size() > 1 ? m[1].str() : std::string();
}

}  // namespace

TEST_F(LogFile, LinesCarryDateAndTimeAndEndInOneCrLf)
{
    LogInit(m_base.c_str(), 0xA001D);
    LogWrite("packet length error! len = %ld", 4001L);
    LogWriteLine("plain text with its own line end\r\n");
    if (!SameDay())
        GTEST_SKIP() << "the day changed during the test";
    const auto lines = Lines(Contents());
    // The second text brought its own CR LF; a doubled line end would show as a third, empty line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(TextOf(lines[0]), "packet length error! len = 4001");
    EXPECT_EQ(TextOf(lines[1]), "plain text with its own line end");
    char date[16];
    std::snprintf(date, sizeof(date), "%04d/%02d/%02d", m_day.year, m_day.month, m_day.day);
    EXPECT_EQ(lines[0].substr(0, 10), date);
}

TEST_F(LogFile, OutsideTextIsNeverAFormat)
{
    LogInit(m_base.c_str(), 0xA001D);
    // Taken as a format, this text would make %s and %n use arguments that were not passed.
    LogWriteLine("100% %s %n %x");
    LogWrite("%s", "50% %d");
    if (!SameDay())
        GTEST_SKIP() << "the day changed during the test";
    const auto lines = Lines(Contents());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(TextOf(lines[0]), "100% %s %n %x");
    EXPECT_EQ(TextOf(lines[1]), "50% %d");
}

TEST_F(LogFile, LongMessagesAreCutTo3999Characters)
{
    LogInit(m_base.c_str(), 0xA001D);
    const std::string big(5000, 'm');
    LogWrite("%s", big.c_str());
    LogWriteLine(big.c_str());
    if (!SameDay())
        GTEST_SKIP() << "the day changed during the test";
    const auto lines = Lines(Contents());
    ASSERT_EQ(lines.size(), 2u);
    // The limit counts the message alone: 1001 of the 5000 characters are dropped, while the stamp
    // and the line end stay whole.
    EXPECT_EQ(TextOf(lines[0]), std::string(3999, 'm'));
    EXPECT_EQ(TextOf(lines[1]), std::string(3999, 'm'));
}

TEST_F(LogFile, WithoutTheFileFlagNothingIsWritten)
{
    LogInit(m_base.c_str(), kLogCrLf);
    LogWrite("nothing %d", 1);
    LogWriteLine("nothing");
    // The file must not even be created, so an empty one would fail too.
    EXPECT_FALSE(Exists());
}

TEST_F(LogFile, ConcurrentWritersNeverInterleave)
{
    LogInit(m_base.c_str(), 0xA001D);
    constexpr int kThreads = 4;
    constexpr int kLines = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // Each thread fills its lines with a letter of its own, so text from two threads in
            // one line fails the comparison at the end.
            const std::string filler(200, char('a' + t));
            for (int i = 0; i < kLines; ++i)
                LogWrite("thread %d line %d %s", t, i, filler.c_str());
        });
    // Joining first makes sure that every line has been written before the file is read.
    for (auto& th : threads)
        th.join();
    if (!SameDay())
        GTEST_SKIP() << "the day changed during the test";
    const auto lines = Lines(Contents());
    ASSERT_EQ(lines.size(), size_t(kThreads * kLines));
    // Threads may alternate in any order, but each one's lines must come in the order it wrote
    // them, so the next number is kept per thread.
    std::vector<int> next(kThreads, 0);
    const std::regex body("^thread (\\d) line (\\d+) ([a-d]{200})$");
    for (const auto& line : lines) {
        std::smatch m;
        const std::string text = TextOf(line);
        ASSERT_TRUE(std::regex_match(text, m, body)) << text;
        const int t = std::stoi(m[1].str());
        EXPECT_EQ(std::stoi(m[2].str()), next[t]++);
        EXPECT_EQ(m[3].str(), std::string(200, char('a' + t)));
    }
}
