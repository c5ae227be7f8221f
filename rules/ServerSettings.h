#pragma once
#include <string>

// The server settings file of the rules, beside the program.
constexpr const char* kServerSettingsFileName = "WjKbsvr.ini";

constexpr const char* kBottomWaitSection = "Bottom_Wait";
constexpr const char* kBottomTimeKey = "BottomTime";
constexpr int kDefaultBottomTime = 50;
constexpr const char* kLeastRankSection = "leastrank";
constexpr const char* kLeastBoutSection = "leastbout";
constexpr const char* kExchangeWaitSection = "Exchange_Wait";
constexpr const char* kExchangeTimeKey = "ExchangeTime";
constexpr int kDefaultExchangeTime = 20;
constexpr const char* kFirstThrowTimeSection = "FirstThrowTime";
constexpr const char* kOtherThrowTimeSection = "OtherThrowTime";
constexpr int kDefaultThrowTime = 20;
constexpr const char* kScoreProtectSection = "scoreprotect";
constexpr const char* kProtectOpenKey = "protectopen";
constexpr const char* kDoubleChanceKey = "doublechance";
constexpr const char* kExemptOpenKey = "exemptopen";

// The program's directory + the file name; empty when the directory is unknown.
std::string ServerSettingsPath();

// An integer of the file; the default when the file, the key or its value is missing.
int ReadServerSetting(const char* section, const char* key, int defaultValue);
// The same with the room id (decimal) as the key.
int ReadServerRoomSetting(const char* section, int roomId, int defaultValue);

// Test hook: read a file of the test's own instead; nullptr restores the program's file.
void SetServerSettingsPathForTest(const char* path);
