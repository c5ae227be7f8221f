#pragma once
// What the end-to-end tests of whole hands share: client folders of their own
// beside the test program, their test halls run and waited for, and the logs
// and pictures each client leaves behind.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/testserver/TestGameServer.h"

namespace e2e {

// Copies a folder with its subfolders.
bool CopyTree(const std::string& from, const std::string& to);
// The names of the folder's files (folder ends in '\') that match the pattern.
std::vector<std::string> FilesMatching(const std::string& folder, const char* pattern);
void RemoveMatching(const std::string& folder, const char* pattern);
bool WriteText(const std::string& path, const std::string& text);

// One client's folder beside this program: the client, the test hall, the
// libraries and the skin, with keys and settings of its own.
struct ClientFolder {
    std::string dir;  // ends in '\'
    std::string captures;

    bool Prepare(const std::string& name, const unsigned char (&transportKey)[16]);

    std::string HallLog() const { return dir + "hall.log"; }
    std::string GameIni() const { return dir + "wjkb.ini"; }
    // The daily logs of the hall and the client: the hall's own log and any log a program of the folder keeps.
    std::vector<std::string> DailyLogs() const;
    std::vector<std::string> ClientLog() const;
};

struct Hall {
    HANDLE process = nullptr;
    int status = -1;
};

// Starts the test hall of a folder; the variables go to the hall and the client it starts.
Hall StartHall(const ClientFolder& folder, const std::string& options, const std::vector<std::string>& env);
void WaitForHall(Hall& hall, DWORD deadline);
// Waits (bounded) until the file holds a line with the text.
bool WaitForLine(const std::string& path, const std::string& text, DWORD timeoutMs);

// The folder's hall log and client log kept beside the programs under the
// prefix, for whoever looks into a failure.
void KeepLogs(const ClientFolder& folder, const std::string& prefix);
// The client's phase pictures as PNG files beside this program, in place of an earlier run's; their names.
std::vector<std::string> SavePhasePictures(const ClientFolder& folder, const std::string& prefix);
// The saved picture whose name ends so; empty when there is none.
std::string Picture(const std::vector<std::string>& pictures, const std::string& ending);

bool Sent(const std::vector<testserver::ServerRequest>& requests, int client, int32_t code);

// Short clocks in the records the server sends (bury, exchange and plays), in
// its settings file made anew.
void WriteShortClocks(const std::string& settingsPath, int seconds);

// What a client that played its hands and closed left in its logs (the hall
// heard it, it closed after them and saved every picture) and sent the server
// (its start and its own plays).
void CheckHandsPlayed(const ClientFolder& folder, const std::vector<testserver::ServerRequest>& requests,
                      int client, int hands);

}  // namespace e2e
