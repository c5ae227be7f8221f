#pragma once
// The daily log: one file per day, <program directory><base name>YYYYMMDD.log, one line
// per call, opened and closed for every line under one lock, so lines from every
// thread stay whole.

#include <cstdint>

constexpr uint32_t kLogCrLf = 0x8;          // end each line with CR LF
constexpr uint32_t kLogToFile = 0x80000;    // write lines to the file
constexpr uint32_t kLogDefaultFlags = 0x80008;
constexpr int kLogMaxBaseName = 259;
constexpr int kLogMaxText = 3999;           // longer messages are cut

#if defined(__GNUC__)
#define HZQ_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define HZQ_PRINTF_FORMAT(f, a)
#endif

// A non-null name replaces the base name ("HZQLog" by default), a non-zero word the flags.
void LogInit(const char* baseName, uint32_t flags);
// printf-style; the format is always the program's own text. Outside text goes
// through LogWriteLine or as a "%s" argument.
void LogWrite(const char* format, ...) HZQ_PRINTF_FORMAT(1, 2);
// One line holding text as it is.
void LogWriteLine(const char* text);
// At exit, after the last line.
void LogTerm();
