#pragma once
// The client's side of the hall's records and messages, apart from the window
// calls: where an arriving user's record goes, when a quit notice ends the
// table, the text it shows, the signature's query on a web address and the
// answer to a signature request.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/HallCopyData.h"
#include "framework/HallRecords.h"

class HallPlayerTable;
class CHallSignRequests;

// Window messages between the client and the hall (WM_USER + n).
constexpr uint32_t kMsgHallAnnounceFrame = 0x0400 + 36101;  // wParam frame, lParam table number
constexpr uint32_t kMsgHallGameNotice = 0x0400 + 36103;     // wParam frame, lParam the notice's value
constexpr uint32_t kMsgHallShowPlayer = 0x0400 + 36104;     // wParam frame, lParam user id
constexpr uint32_t kMsgHallSignRequest = 0x0400 + 36108;    // wParam waiting dialog, lParam token
// The frame to itself: show the player details record in wParam.
constexpr uint32_t kMsgShowPlayerDetails = 0x0400 + 33401;

constexpr int kHallSendTimeoutMs = 5000;
constexpr int kHallSignWaitMs = 6000;
// A quit notice's text stays this long, then the window closes.
constexpr int kOpponentQuitSeconds = 3;

inline constexpr char kTextOpponentQuit[] = "%s已经退出,游戏结束。";

// Kind 4: the record of a user who came to watch goes into the first free other
// record, or over the other record that already has the user's id. The index
// used, or -1 when the record was dropped (no user id, a chair outside -1..7,
// no free record).
int StoreArrivedUser(HallPlayerTable& players, const PlayerRecord& record);

// Kind 6, against the frame's state.
struct HallQuitContext {
    bool tableLive = false;
    int32_t tableNumber = 0;
    int32_t hallWindow = 0;
    bool lookerOn = false;
};
struct HallQuitDecision {
    bool accepted = false;   // the table ends: reset, the text, the closing timer
    bool standUp = false;    // a player (not a looker-on) sends the stand-up request
    int32_t userId = 0;
    int32_t chair = 0;
};
HallQuitDecision JudgeHallQuitNotice(const HallQuitNotice& notice, const HallQuitContext& context);

// "%s已经退出,游戏结束。" with the display name of the chair's player (no name
// for a chair outside 0..7 or an empty one).
std::string OpponentQuitText(const HallPlayerTable& players, int32_t chair);

// The signature's query "uid=%d&sign=%s" joined to url with '?' or '&'. The
// signature is the hall's text: bytes other than letters, digits and "-._~"
// are percent-encoded, so that it stays one value of the query.
std::string AddHallSignQuery(std::string_view url, int32_t userId, std::string_view signature);
std::string EncodeQueryValue(std::string_view value);

// Kind 14 for the waiting dialog: checked like every hall record, deciphered and
// handed to the requests. True when the token named a waiting request (its wait
// then ends; the text is kept only for the request's user). check, when given,
// tells why a payload was refused.
bool TakeHallSignAnswer(const CHallCopyDataCipher& cipher, uint64_t sender, int32_t hallWindow, uint32_t kind,
                        const void* data, size_t length, CHallSignRequests& requests,
                        HallCopyDataCheck* check = nullptr);
