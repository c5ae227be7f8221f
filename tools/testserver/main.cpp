// The test game server as a program:
//
//   testserver --key FILE [--port N] [--version MAJOR.MINOR|none]
//              [--answer CODE=REPLY[,WORD...] | CODE=text:TEXT | CODE=silent]...
//              [--activity-enabled N] [--activity-ids ID,ID,...] [--activity-text TEXT]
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
#include <mutex>
#include <string>

#include "tools/testserver/TestGameServer.h"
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
                 "                  [--activity-enabled N] [--activity-ids ID,...] [--activity-text TEXT]\n");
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
    if (!server.Start(uint16_t(port))) {
        std::fprintf(stderr, "testserver: cannot listen on 127.0.0.1:%ld\n", port);
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("testserver: listening on 127.0.0.1:%u\n", unsigned(server.Port()));
    std::fflush(stdout);

    std::unique_lock<std::mutex> guard(lock);
    // A signal cannot notify a condition: the wait looks at its flag a few times a second.
    while (!failed && !g_interrupted)
        changed.wait_for(guard, std::chrono::milliseconds(200));
    guard.unlock();
    server.Stop();
    return failed ? 3 : 0;
}
