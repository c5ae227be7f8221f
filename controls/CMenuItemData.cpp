/*
 * Converts menu text between the ANSI code page and the stored wide form, measuring first and then
 * filling a string of that size.
 */
#include "controls/CMenuItemData.h"

std::wstring AnsiToWide(LPCSTR text)
{
    if (!text || !*text) return std::wstring();
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // The length counts the terminator: "Open" gives 5 and is cut to 4 below. 0 means failure and
    // 1 an empty text.
    if (length <= 1) return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length) - 1);
    return wide;
}

std::string WideToAnsi(const std::wstring& text)
{
    if (text.empty()) return std::string();
    const int length = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return std::string();
    std::string ansi(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi.data(), length, nullptr, nullptr);
    ansi.resize(static_cast<size_t>(length) - 1);
    return ansi;
}

void CMenuItemData::SetText(LPCSTR text)
{
    m_text = AnsiToWide(text);
}

std::string CMenuItemData::GetText() const
{
    return WideToAnsi(m_text);
}
