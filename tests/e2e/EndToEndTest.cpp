// The client program started by the test hall against the test server, under
// Wine: each case runs the test hall, which starts LevelUp.exe with a launch
// line and logs what it sees; the evidence is the hall's log, the client's
// daily log and the server's requests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/CGameApp.h"
#include "tests/controls/PngWriter.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tools/testserver/TestGameServer.h"
#include "transport/GameReplyTexts.h"
#include "transport/GameRequestRecords.h"

using namespace e2e;

namespace {

// Looks at everything the server has recorded since it was created, so in a test that loops over
// cases a request of an earlier case counts too.
bool HasRequest(const testserver::CTestGameServer& server, int32_t code)
{
    for (const testserver::ServerRequest& request : server.Requests())
        if (request.code == code)
            return true;
    return false;
}

// The hall saw a window of the client showing the text as one of its controls' texts.
bool HallSawText(const HallRun& run, const std::string& text)
{
    for (const std::string& line : run.hall) {
        const size_t start = line.find("texts=[");
        // An empty line fails the prefix test first, so back() is never called on it.
        if (line.rfind("window ", 0) != 0 || start == std::string::npos || line.back() != ']')
            continue;
        // 7 is the length of "texts=[", and 8 also drops the closing bracket. With a bar at both
        // ends only a whole text matches: texts=[a|bc] becomes |a|bc|, in which bc is found but b
        // is not.
        const std::string texts = "|" + line.substr(start + 7, line.size() - start - 8) + "|";
        if (texts.find("|" + text + "|") != std::string::npos)
            return true;
    }
    return false;
}

// The status line expected in the hall's log. User, table, chair, room and game are the same in
// each test here, so only the version numbers and the window vary. Window 0 stands for a record
// sent without a frame, as after a failed start.
std::string StatusLine(int newMajor, int newMinor, const std::string& window = "0")
{
    return "status kind=2 window=" + window + " user=1001 table=12 chair=2 newmajor=" + std::to_string(newMajor) +
           " looker=0 wasplaying=0 game=7 newminor=" + std::to_string(newMinor) + " room=3 tail=zero";
}

// The hall's value after "name=" up to the next space, for each line that begins with prefix.
std::vector<std::string> HallValues(const HallRun& run, const std::string& prefix, const std::string& name)
{
    std::vector<std::string> values;
    for (const std::string& line : run.hall) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        // The leading space makes the name match as a whole word, not as the end of a longer one.
        const size_t start = line.find(" " + name + "=");
        if (start == std::string::npos)
            continue;
        // The 2 covers that space and the '='. In "announce frame=5 table=12" the match is at 8,
        // so the value starts at 8 + 5 + 2 = 15. For a value at the line's end find gives npos,
        // and substr then takes the rest.
        const size_t from = start + name.size() + 2;
        values.push_back(line.substr(from, line.find(' ', from) - from));
    }
    return values;
}

// Gives each test its own server with new keys, so requests and prepared answers never carry over
// from one test to another. Within one test the server stays the same, however often the hall is
// run.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The key comes first because the server is built with it, and the same key must lie in
        // the file before a client starts.
        uint8_t key[kTransportKeyBytes];
        ASSERT_TRUE(WriteFreshKeys(key));
        m_server = std::make_unique<testserver::CTestGameServer>(key);
        ASSERT_TRUE(m_server->Start(0));
        WriteGameSettings();
        DeleteFileA((ProgramDir() + "hall-started.log").c_str());
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when an assertion in SetUp failed, and the server may not
        // exist by then.
        if (m_server)
            m_server->Stop();
    }

    // Needs a started server: SetUp starts it with port 0, and the port in use is read back here.
    std::string ServerOptions() const { return "--port " + std::to_string(m_server->Port()); }

    std::string CaptureDir(const std::string& name) const
    {
        const std::string dir = ProgramDir() + "e2e-capture-" + name;
        CreateDirectoryA(dir.c_str(), nullptr);
        // Pictures of an earlier run are deleted so that a test cannot pass on them when the
        // client captures nothing. CreateDirectoryA merely fails when the folder is already there.
        for (const char* file : {"\\waiting-1.bmp", "\\waiting-1-moved.bmp", "\\waiting-2.bmp"})
            DeleteFileA((dir + file).c_str());
        return dir;
    }

    std::unique_ptr<testserver::CTestGameServer> m_server;
};

}  // namespace

TEST_F(EndToEnd, WithoutALaunchLineTheClientOffersToStartTheHall)
{
    struct Case {
        const char* name;
        std::string line;
        const char* press;
        bool hallStarted;
        const char* logged;
    };
    const std::string own = "\"" + ProgramDir() + "LevelUp.exe\"";
    // The first line has no bars and so counts as 1 field. The other two have 15 and 9 fields and
    // are refused for a text of 128 or 32 characters. Only the first case answers yes, so it alone
    // expects the hall to be started.
    const Case cases[] = {
        {"refusal-own-path", own, "yes", true, "Launch line refused: 1 fields"},
        {"refusal-long-title", "\"7|127.0.0.1|3|4|0|1001|12|2|0|0|" + std::string(128, 't') + "|0|0|0|0\"", "no",
         false, "Launch line refused: 15 fields, a text too long for its field"},
        {"refusal-long-address", "\"7|" + std::string(32, 'a') + "|3|4|0|1001|12|2|0\"", "no", false,
         "Launch line refused: 9 fields, a text too long for its field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is checked for exactly one line below, so each case has to begin without it.
        DeleteFileA((ProgramDir() + "hall-started.log").c_str());
        // The raw line carries quotes of its own, which Quote escapes so that they reach the hall
        // as part of one argument. No server port is passed, in keeping with the check that the
        // server got no request.
        const HallRun run = RunHall(c.name, "--raw-line " + Quote(c.line) + " --press " + c.press);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(HallSawText(run, kTextNotFromHall));
        EXPECT_TRUE(Contains(run.hall, std::string("box answered ") + c.press));
        EXPECT_TRUE(Contains(run.hall, "client exited"));
        EXPECT_FALSE(Contains(run.hall, "copydata")) << "a refused line tells the hall nothing";
        EXPECT_TRUE(Contains(run.client, c.logged));
        if (c.hallStarted) {
            // The hall may still be starting when the client has ended.
            const std::vector<std::string> started = WaitForLines(ProgramDir() + "hall-started.log", 1);
            // Fatal, because started[0] is read next.
            ASSERT_EQ(started.size(), 1u);
            // Started as a program: no arguments (the system may repeat the program's own path).
            const std::string hallPath = ProgramDir() + "testhall.exe";
            EXPECT_TRUE(started[0] == "hall started, command line=[]" ||
                        started[0] == "hall started, command line=[\"" + hallPath + "\"]")
                << started[0];
        } else {
            EXPECT_TRUE(Contains(run.client, "Client ends"));
            EXPECT_FALSE(Contains(run.client, "Hall started"));
        }
        EXPECT_TRUE(m_server->Requests().empty());
    }
}

TEST_F(EndToEnd, ConnectsWithTheWaitingTextChecksItsVersionAndLoadsTheActivities)
{
    const std::string capture = CaptureDir("connect");
    const HallRun run =
        RunHall("connect", ServerOptions() + " --close-on-announce 1 --announces 1", {"HZQ_CAPTURE_DIR=" + capture});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(Contains(run.client, std::string("Waiting text: ") + kTextConnecting));
    EXPECT_TRUE(Contains(run.client, "Version 12.0 checked"));
    EXPECT_TRUE(HasRequest(*m_server, kRequestCheckVersion));
    EXPECT_TRUE(HasRequest(*m_server, kRequestActiveConfig));
    EXPECT_TRUE(Contains(run.hall, "announce frame="));
    EXPECT_TRUE(Contains(run.hall, "table=12"));
    EXPECT_FALSE(Contains(run.client, "Start-up failed"));
    // No failure record (window 0): the only status record is the frame's own, sent as it closes.
    const std::vector<std::string> frames = HallValues(run, "announce ", "frame");
    ASSERT_EQ(frames.size(), 1u);
    // Comparing whole lists also checks the count: a second status record, whatever its window,
    // would fail here.
    EXPECT_EQ(HallValues(run, "status ", "window"), std::vector<std::string>{frames[0]});
    EXPECT_TRUE(Contains(run.hall, StatusLine(0, 0, frames[0])));

    // The waiting dialog's own picture, as the client captured it.
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(ReadBmp(capture + "\\waiting-1.bmp", width, height, pixels));
    // Loose lower bounds: they rule out an empty or stunted picture without tying the test to the
    // dialog's exact size.
    EXPECT_GT(width, 100);
    EXPECT_GT(height, 20);
    EXPECT_TRUE(WritePngFile(ProgramDir() + "e2e_waiting.png", width, height, pixels.data()));
}

TEST_F(EndToEnd, WaitBarMovesWhileTheMainThreadWaitsForTheServer)
{
    // Set before the hall is run, so that the answer is in place when the client asks. Silence
    // keeps the client waiting, which gives the bar time to move between the two pictures.
    m_server->Answers().Set(kRequestActiveConfig, testserver::ServerAnswer::Silent());
    const std::string capture = CaptureDir("waitbar");
    const HallRun run =
        RunHall("waitbar", ServerOptions() + " --close-on-announce 1 --announces 1", {"HZQ_CAPTURE_DIR=" + capture});
    EXPECT_EQ(run.status, 0);
    // The main thread is inside the activity-list request, which the server never answers.
    EXPECT_TRUE(HasRequest(*m_server, kRequestActiveConfig));
    EXPECT_TRUE(Contains(run.client, "Capture: the wait bar walked"));
    int width = 0, height = 0, movedWidth = 0, movedHeight = 0;
    std::vector<uint32_t> first, moved;
    ASSERT_TRUE(ReadBmp(capture + "\\waiting-1.bmp", width, height, first));
    ASSERT_TRUE(ReadBmp(capture + "\\waiting-1-moved.bmp", movedWidth, movedHeight, moved));
    // Equal sizes are required first, so that a difference between the pixel lists can only come
    // from what is drawn.
    ASSERT_EQ(width, movedWidth);
    ASSERT_EQ(height, movedHeight);
    EXPECT_NE(first, moved) << "the bar's blocks are not where they were";
}

TEST_F(EndToEnd, FailedStartShowsItsTextAndTellsTheHall)
{
    struct Case {
        const char* name;
        std::string options;
        std::string text;
        int newMajor;
        int newMinor;
        bool connects;
    };
    const int closed = ClosedPort();
    // The order matters. Requests pile up on the one server, so the cases that never reach it have
    // to come before those that do; a case expecting no version request would fail after one that
    // made it.
    const Case cases[] = {
        {"no-server", "--port " + std::to_string(closed), kTextServerUnreachable, 0, 0, false},
        {"no-proxy", ServerOptions() + " --proxy 127.0.0.1:" + std::to_string(closed),
         "无法连接代理服务器【127.0.0.1】，请检查设置是否正确。", 0, 0, false},
        {"newer-minor", ServerOptions(), kTextProgramNeedsUpdate, 0, 1, true},
        {"newer-major", ServerOptions(), kTextProgramTooOld, 13, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The version is changed just before its own case. The client checks as 12.0, so 12.1 is
        // reported to the hall as newmajor=0 newminor=1, and 13.0 as newmajor=13 newminor=0.
        if (std::string(c.name) == "newer-minor")
            m_server->Answers().SetVersion(12, 1);
        if (std::string(c.name) == "newer-major")
            m_server->Answers().SetVersion(13, 0);
        const HallRun run = RunHall(c.name, c.options);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(Contains(run.client, "Start-up failed: " + c.text));
        EXPECT_TRUE(HallSawText(run, c.text)) << "the text stays up for 3 s";
        EXPECT_TRUE(Contains(run.hall, "copydata kind=2 size=188 sender=0"));
        EXPECT_TRUE(Contains(run.hall, StatusLine(c.newMajor, c.newMinor)));
        EXPECT_FALSE(Contains(run.hall, "announce"));
        EXPECT_EQ(HasRequest(*m_server, kRequestCheckVersion), c.connects);
        // A failed start ends before the activity list is asked for, even when the server was
        // reached.
        EXPECT_FALSE(HasRequest(*m_server, kRequestActiveConfig));
    }
}

TEST_F(EndToEnd, RelaunchStartsAProcessWithTheRelaunchLine)
{
    // Started as a looker-on so that the relaunch line can show the flag cleared. Two announces
    // are expected, one from each process.
    const HallRun run = RunHall("relaunch", ServerOptions() + " --looker 1 --close-on-announce 2 --announces 2",
                                {"HZQ_TEST_RELAUNCH=1"});
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> relaunch = Matching(run.client, "Relaunch started: ");
    ASSERT_EQ(relaunch.size(), 1u);
    // Message drops the date and time, then the label goes, leaving the bare line to compare with
    // what the second process logged.
    const std::string line = Message(relaunch[0]).substr(std::strlen("Relaunch started: "));
    const std::vector<std::string> commandLines = Matching(run.client, "Command line: ");
    ASSERT_EQ(commandLines.size(), 2u);
    EXPECT_EQ(Message(commandLines[1]), "Command line: " + line) << "the new process runs the relaunch line";
    // Looker-on cleared, relaunched set, the port in use written out.
    const std::string port = std::to_string(m_server->Port());
    // In this order: user, table, chair, looker-on, relaunched. The bars on both sides keep a
    // longer number from matching.
    EXPECT_NE(line.find("|1001|12|2|0|1|"), std::string::npos) << line;
    EXPECT_NE(line.find("|" + port + "|0|0|0\""), std::string::npos) << line;
    const std::vector<std::string> frames = HallValues(run, "announce ", "frame");
    // Fatal, because frames[1], the new process's window, is read below.
    ASSERT_EQ(frames.size(), 2u);
    // The relaunching client does not tell the hall it ended; the new one's frame does as it closes.
    EXPECT_EQ(HallValues(run, "status ", "window"), std::vector<std::string>{frames[1]});
    EXPECT_TRUE(Contains(run.hall, StatusLine(0, 0, frames[1])));
}
