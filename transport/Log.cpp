#include "transport/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "transport/Platform.h"
#include "transport/Utilities.h"

namespace {

struct LogState
{
    std::mutex lock;
    char baseName[kLogMaxBaseName + 1] = "HZQLog";
    uint32_t flags = kLogDefaultFlags;
    char message[kLogMaxText + 1] = {};
};

LogState& State()
{
    static LogState state;
    return state;
}

// Writes one line; the caller holds the lock.
void WriteLineLocked(LogState& state, const char* text)
{
    if (!(state.flags & kLogToFile))
        return;
    LocalDateTime now;
    if (!GetLocalDateTime(now))
        return;
    std::string directory;
    if (!GetModuleDirectory(directory))
        return;

    size_t length = text ? std::strlen(text) : 0;
    if (length > size_t(kLogMaxText))
        length = kLogMaxText;
    // The line end is ours: a text that brings its own would give a blank line.
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n'))
        --length;

    char stamp[64];
    std::snprintf(stamp, sizeof(stamp), "%04d/%02d/%02d  %02d:%02d:%02d  ", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    std::string line(stamp);
    line.append(text ? text : "", length);
    if (state.flags & kLogCrLf)
        line.append("\r\n");

    char date[32];
    std::snprintf(date, sizeof(date), "%04d%02d%02d", now.year, now.month, now.day);
    const std::string path = directory + state.baseName + date + ".log";
    // Binary append: the line already ends in CR LF, which text mode would double.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
        return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

}  // namespace

void LogInit(const char* baseName, uint32_t flags)
{
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (baseName) {
        CopyStringBounded(state.baseName, baseName);
    }
    if (flags)
        state.flags = flags;
}

void LogWrite(const char* format, ...)
{
    if (!format)
        return;
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(state.message, sizeof(state.message), format, args);
    va_end(args);
    if (n < 0)
        return;
    WriteLineLocked(state, state.message);
}

void LogWriteLine(const char* text)
{
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    WriteLineLocked(state, text);
}

void LogTerm()
{
    // The lock is a static object and outlives every caller; nothing to release.
}
