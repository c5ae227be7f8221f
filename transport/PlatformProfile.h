#pragma once
#include <cstddef>
#include <string>

// The few platform calls of the rules: where the program lives and how an
// INI integer is read there.

// Directory of the running program, without a trailing separator; empty when
// it cannot be found.
std::string ProgramDirectory();
char PathSeparator();

// GetPrivateProfileIntA on Windows, ReadProfileInt elsewhere.
int ReadPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path);

// GetPrivateProfileStringA on Windows, ReadProfileString elsewhere: at most
// size - 1 bytes, always terminated; returns the bytes copied.
size_t ReadPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                size_t size, const char* path);
