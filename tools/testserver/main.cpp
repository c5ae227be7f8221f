// The test game server as a program:
//
//   testserver --key FILE [--port N] [--version MAJOR.MINOR|none]
//              [--answer CODE=REPLY[,WORD...] | CODE=text:TEXT | CODE=silent]...
//              [--activity-enabled N] [--activity-ids ID,ID,...] [--activity-text TEXT]
//              [--table PLAYERS [--turn-ms N] [--hands N] [--deck FILE] [--settings FILE]
//               [--refuse CODE]... [--throwing-chair N] [--quit-chair N] [--agree-quit 0|1]
//               [--looker-on USERID]]
//
// With --table the server plays the game at one table: PLAYERS real clients on
// the chairs they enter, automatic players on the others. --turn-ms is a
// client's time for each turn before the server acts for it; --deck the rules'
// test-deal file (a fixed deck); --settings the rules' server settings file (the
// clocks the records carry); --refuse a request code always refused;
// --throwing-chair an automatic chair that leads with throws the rules may force
// down; --quit-chair an automatic chair that asks to quit; --looker-on a user id
// that asks every player to watch.
//
// The key file holds the transport key as 32 hex digits. The server prints the
// port it listens on, one line per request, and runs until it is interrupted;
// a malformed frame or request ends it with status 3.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "rules/CardGameLogic.h"
#include "rules/ServerSettings.h"
#include "tools/testserver/TestGameServer.h"
#include "tools/testserver/TestTable.h"
#include "transport/TransportKey.h"

namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void OnSignal(int)
{
    g_interrupted = true;
}

int Usage(const char* problem)
{
    std::fprintf(stderr, "testserver: %s\n", problem);
    std::fprintf(stderr,
                 "usage: testserver --key FILE [--port N] [--version MAJOR.MINOR|none]\n"
                 "                  [--answer CODE=REPLY[,WORD...]|CODE=text:TEXT|CODE=silent]...\n"
                 "                  [--activity-enabled N] [--activity-ids ID,...] [--activity-text TEXT]\n"
                 "                  [--table PLAYERS [--turn-ms N] [--hands N] [--deck FILE] [--settings FILE]\n"
                 "                   [--refuse CODE]... [--throwing-chair N] [--quit-chair N] [--agree-quit 0|1]\n"
                 "                   [--looker-on USERID]]\n");
    return 2;
}

bool ParseWord(const char* text, long min, long max, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *text != 0 && *end == 0 && value >= min && value <= max;
}

}  // namespace

int main(int argc, char** argv)
{
    // The key first: the server is built with it, and the other options go into it.
    const char* keyFile = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--key") == 0)
            keyFile = argv[i + 1];
    if (!keyFile)
        return Usage("no key file");
    uint8_t key[kTransportKeyBytes];
    if (!LoadTransportKeyFile(keyFile, key))
        return Usage("the key file does not hold a transport key");
    testserver::CTestGameServer server(key);
    std::memset(key, 0, sizeof(key));
    testserver::ServerAnswers& answers = server.Answers();

    long port = 0;
    ActivityListRecord activities;
    std::memset(&activities, 0, sizeof(activities));
    bool activitiesGiven = false;
    bool withTable = false;
    testserver::TableOptions table;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return Usage(("missing value after " + option).c_str());
        const char* value = argv[++i];
        if (option == "--key") {
            continue;
        } else if (option == "--port") {
            if (!ParseWord(value, 0, 65535, port))
                return Usage("bad port");
        } else if (option == "--version") {
            if (!testserver::ParseVersionSpec(value, answers))
                return Usage("bad version");
        } else if (option == "--answer") {
            int32_t code = 0;
            testserver::ServerAnswer answer;
            if (!testserver::ParseAnswerSpec(value, code, answer))
                return Usage("bad answer");
            answers.Set(code, answer);
        } else if (option == "--activity-enabled") {
            long enabled = 0;
            if (!ParseWord(value, INT32_MIN, INT32_MAX, enabled))
                return Usage("bad activity flag");
            activities.enabled = int32_t(enabled);
            activitiesGiven = true;
        } else if (option == "--activity-ids") {
            const std::string ids = value;
            activities.count = 0;
            for (std::size_t start = 0;;) {
                const std::size_t comma = ids.find(',', start);
                const std::string id = ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                long parsed = 0;
                if (activities.count >= kMaxActivityEntries || !ParseWord(id.c_str(), INT32_MIN, INT32_MAX, parsed))
                    return Usage("bad activity ids");
                activities.ids[activities.count++] = int32_t(parsed);
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
            activitiesGiven = true;
        } else if (option == "--activity-text") {
            if (std::strlen(value) >= kActivityTextSize)
                return Usage("activity text too long");
            std::memcpy(activities.text, value, std::strlen(value));
            activitiesGiven = true;
        } else if (option == "--table") {
            long players = 0;
            if (!ParseWord(value, 0, 4, players))
                return Usage("bad player count");
            table.players = int(players);
            withTable = true;
        } else if (option == "--turn-ms" || option == "--hands" || option == "--throwing-chair" ||
                   option == "--quit-chair" || option == "--agree-quit" || option == "--looker-on" ||
                   option == "--refuse") {
            long word = 0;
            if (!ParseWord(value, -1, INT32_MAX, word))
                return Usage(("bad value of " + option).c_str());
            if (option == "--turn-ms")
                table.turnMs = int(word);
            else if (option == "--hands")
                table.hands = int(word);
            else if (option == "--throwing-chair")
                table.throwingChair = int(word);
            else if (option == "--quit-chair")
                table.quitChair = int(word);
            else if (option == "--agree-quit")
                table.agreeToQuit = word != 0;
            else if (option == "--looker-on")
                table.lookerUserId = int32_t(word);
            else
                table.refused.insert(int32_t(word));
        } else if (option == "--deck") {
            SetTestDealPathForTest(value);
        } else if (option == "--settings") {
            SetServerSettingsPathForTest(value);
        } else {
            return Usage(("unknown option " + option).c_str());
        }
    }
    if (activitiesGiven)
        answers.SetActivityList(activities);

    std::mutex lock;
    std::condition_variable changed;
    bool failed = false;
    server.SetFailureHandler([&](const std::string& text) {
        std::fprintf(stderr, "testserver: FAILURE: %s\n", text.c_str());
        std::lock_guard<std::mutex> guard(lock);
        failed = true;
        changed.notify_all();
    });
    server.SetRequestHandler([](const testserver::ServerRequest& request) {
        std::printf("client %d: request %d, %u bytes%s\n", request.client, int(request.code),
                    unsigned(request.data.size()), request.needReply ? ", waits" : "");
        std::fflush(stdout);
    });
    testserver::CTableOutlet outlet(server);
    std::unique_ptr<testserver::CTestTable> game;
    if (withTable) {
        game = std::make_unique<testserver::CTestTable>(table, outlet);
        testserver::AttachTable(server, *game);
    }
    if (!server.Start(uint16_t(port))) {
        std::fprintf(stderr, "testserver: cannot listen on 127.0.0.1:%ld\n", port);
        return 1;
    }
    if (game)
        game->StartClock();
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("testserver: listening on 127.0.0.1:%u\n", unsigned(server.Port()));
    std::fflush(stdout);

    std::unique_lock<std::mutex> guard(lock);
    // A signal cannot notify a condition: the wait looks at its flag a few times a second.
    while (!failed && !g_interrupted)
        changed.wait_for(guard, std::chrono::milliseconds(200));
    guard.unlock();
    if (game)
        game->StopClock();
    server.Stop();
    return failed ? 3 : 0;
}
