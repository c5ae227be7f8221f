/*
 * Checks the event class: manual and automatic reset, waiting for one of several events, and
 * waking from another thread. Events waited on together have to share a Hub. WaitAny gives the
 * index of a set event, -1 when the time runs out and -2 for a call it cannot serve.
 */
#include <gtest/gtest.h>

#include <thread>

#include "transport/HzqEvent.h"

TEST(HzqEvent, ManualAndAutoReset)
{
    CHzqEvent::Hub hub;
    CHzqEvent manual(hub, true), automatic(hub, false);
    EXPECT_FALSE(manual.Wait(0));
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));  // stays set
    manual.Reset();
    EXPECT_FALSE(manual.IsSet());

    automatic.Set();
    EXPECT_TRUE(automatic.Wait(0));
    EXPECT_FALSE(automatic.Wait(0));  // the wait took it
}

TEST(HzqEvent, WaitAnyGivesTheLowestSetIndex)
{
    CHzqEvent::Hub hub;
    CHzqEvent quit(hub, true), reply(hub, true);
    CHzqEvent* both[] = {&quit, &reply};
    EXPECT_EQ(CHzqEvent::WaitAny(both, 2, 0), -1);
    reply.Set();
    EXPECT_EQ(CHzqEvent::WaitAny(both, 2, 0), 1);
    quit.Set();
    // Both are set now, and index 0 wins although reply was set first.
    EXPECT_EQ(CHzqEvent::WaitAny(both, 2, 0), 0);

    CHzqEvent::Hub other;
    CHzqEvent stranger(other, true);
    CHzqEvent* mixed[] = {&quit, &stranger};
    EXPECT_EQ(CHzqEvent::WaitAny(mixed, 2, 0), -2);
    EXPECT_EQ(CHzqEvent::WaitAny(nullptr, 0, 0), -2);
}

TEST(HzqEvent, ASetFromAnotherThreadEndsTheWait)
{
    CHzqEvent::Hub hub;
    CHzqEvent quit(hub, true), reply(hub, false);
    CHzqEvent* both[] = {&quit, &reply};
    // The set may come before the wait begins; the event keeps it until a wait takes it, so either
    // order passes.
    std::thread setter([&] { reply.Set(); });
    EXPECT_EQ(CHzqEvent::WaitAny(both, 2, -1), 1);
    setter.join();
    EXPECT_FALSE(reply.IsSet());

    // The same with a spin first: whether the set comes during the spin or after
    // it, the wait ends with it.
    std::thread late([&] { reply.Set(); });
    EXPECT_EQ(CHzqEvent::WaitAny(both, 2, -1, 50), 1);
    late.join();
    EXPECT_EQ(CHzqEvent::WaitAny(both, 2, 1, 50), -1);
}
