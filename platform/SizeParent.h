#pragma once
#include <windows.h>

// The frame's layout message for its control bars: a bar takes its part of
// the rectangle offered and cuts it off, placing itself with the deferred
// positioning when one is given (else at once). lParam: SizeParentParams*.
constexpr UINT WM_SIZEPARENT = 0x0361;

struct SizeParentParams {
    HDWP hDWP;       // null: move at once
    RECT rect;       // what is left for the bars and the view
    SIZE sizeTotal;  // grows by each bar's size
    BOOL bStretch;
};
