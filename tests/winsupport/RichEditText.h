#pragma once
// Reading back what a rich edit shows, for the Windows pane tests.

#include <windows.h>

#include <richedit.h>

#include <string>

#include "platform/CWnd.h"

// The rich edit's text in code page 936 (its window text's length counts characters).
inline std::string RichEditText936(CWnd& edit)
{
    std::string text(65536, '\0');
    GETTEXTEX get{};
    get.cb = DWORD(text.size());
    get.flags = GT_DEFAULT;
    get.codepage = 936;
    const LRESULT n =
        edit.SendMessage(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(n > 0 ? n : 0));
    return text;
}
