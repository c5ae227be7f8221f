#pragma once
// The "PROXY" section of the hall's settings file: whether and how the connection
// goes through a proxy. The password is a setting like the others and is never
// logged.

#include <cstdint>

// Texts of at most 31 characters and a zero.
constexpr int kProxyTextSize = 32;

struct ProxySettings {
    int32_t needed = 0;    // "Need": non-zero connects through the proxy
    int32_t port = 1080;   // "Port"
    int32_t type = 3;      // "Sock": 0 none, 1 SOCKS4, 2 SOCKS4A, 3 SOCKS5, 4 HTTP CONNECT
    char host[kProxyTextSize] = {};
    char user[kProxyTextSize] = {};
    char password[kProxyTextSize] = {};
};

// Reads the section from the file (keys missing from it keep their defaults).
ProxySettings ReadProxySettingsFile(const char* path);
