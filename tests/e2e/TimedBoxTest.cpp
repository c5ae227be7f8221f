// A countdown box left alone answers itself when its countdown runs out.

#include <gtest/gtest.h>

#include "framework/CTimedMsgBox.h"

TEST(TimedBox, AnswersItselfAfterItsCountdown)
{
    struct Case {
        const char* name;
        int type;
        INT_PTR answer;
    };
    // The answer follows the buttons: a box with a Cancel button ends as Cancel, one with only OK
    // as OK.
    const Case cases[] = {
        {"a question: Cancel", MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL},
        {"a plain box: OK", MB_OK, IDOK},
    };
    for (const Case& c : cases) {
        CTimedMsgBox box;
        box.SetText(c.name);
        box.SetTimeout(2);
        box.SetType(c.type);
        const DWORD start = GetTickCount();
        EXPECT_EQ(box.DoModal(), c.answer) << c.name;
        EXPECT_EQ(box.GetTimeout(), 0) << c.name;
        // A lower bound only: it shows that the box did not close at once, without fixing the
        // countdown's exact length.
        EXPECT_GE(GetTickCount() - start, 1000u) << c.name << ": it waited for its countdown";
    }
}
