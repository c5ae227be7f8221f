/*
 * Does the text formatting and the refusal logging for code that reads notifications.
 */
#include "framework/NotifyData.h"

#include <cstdarg>
#include <cstdio>

std::string FormatNotifyText(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // n is the length of the uncut text, so an overlong text is returned cut to 1023 bytes, while
    // an error gives an empty one.
    return n > 0 ? std::string(text) : std::string();
}

bool RefuseNotification(const char* kind, int32_t code, size_t size, const char* why)
{
    LogWrite("%s %d of %lu bytes refused: %s", kind, code, static_cast<unsigned long>(size), why);
    return false;
}
