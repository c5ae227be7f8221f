#pragma once
// What the game's requests must look like at the test server: each code's
// size (a play's from its own count) and whether the client waits for it.

#include <cstdint>
#include <string>

#include "tools/testserver/ServerAnswers.h"

namespace testserver {

// Empty when the request is one of the game's and well formed, or not one of
// the game's; else what is wrong with it.
std::string CheckGameRequest(int32_t code, const Bytes& data, bool needReply);

}  // namespace testserver
