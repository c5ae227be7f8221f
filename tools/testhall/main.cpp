// The test hall as a program:
//
//   testhall --log FILE --client PATH [--game N] [--server HOST] [--room N] [--user N]
//            [--table N] [--chair N] [--looker N] [--title TEXT] [--port N] [--fields 9..15]
//            [--raw-line TEXT] [--proxy HOST:PORT] [--press yes|no|ok|cancel] [--close-on-announce N]
//            [--announces N] [--timeout-ms N] [--enter-data 0|1] [--others N]
//            [--notice-host HOST] [--notice-seconds N] [--room-type N] [--room-options N]
//            [--sign TEXT] [--sign-delay-ms N] [--sign-user N]
//
// Cues posted to the hall's window (tools/testhall/TestHall.h) make it send the
// client the hall's records or take its window away.
//
// The hall key is read from "hall.key" beside the program. With an empty command
// line the program is the hall that the client starts (it notes the start).

#include <cstdio>
#include <string>

#include "tools/testhall/TestHall.h"

int main(int argc, char** argv)
{
    if (argc <= 1)
        return testhall::RunAsStartedHall();
    testhall::HallOptions options;
    std::string problem;
    if (!testhall::ParseHallOptions(argc, argv, options, problem)) {
        std::fprintf(stderr, "testhall: %s\n", problem.c_str());
        return testhall::kHallUsage;
    }
    testhall::CTestHall hall(options);
    return hall.Run();
}
