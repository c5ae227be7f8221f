// The game connection's replies from the server: every framework request sender
// and the start-up readers, with the server's answers (reply code and data) taken
// from the input instead of a socket, and the application's side checking what it
// is handed.
//
// Input: [name count][looker][room type][enter buffer size] then steps of
// [request][reply...]; a reply is [kind][code, 4 bytes][length, 2 bytes][data]:
// kind % 8 == 0 fails the send, 1 times out, anything else answers. A request
// step 16 or 17 reads the activity list or a decimal number straight from the
// next bytes.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "transport/GameConnection.h"
#include "transport/GameStartupReplies.h"

namespace {

using Input = FuzzInput;

// Volatile, so that the reads whose result ends up here cannot be optimised away.
volatile uint8_t g_sink;

// Reads every byte handed over, so that a size larger than its buffer can show up under a memory
// checker. A null pointer is accepted only with size 0.
void Touch(const uint8_t* data, int32_t size)
{
    if (size < 0 || (size > 0 && !data))
        std::abort();
    uint8_t sum = 0;
    for (int32_t i = 0; i < size; ++i)
        sum = uint8_t(sum + data[i]);
    g_sink = sum;
}

// The application's side of the connection: mostly fixed answers, with the fields below set from
// the input's first bytes. Callbacks that receive data read or check it and abort when it is out
// of range.
struct FuzzHost : IGameConnectionHost {
    int32_t nameCount = 0;
    int32_t looker = 0;
    int32_t roomType = 0;
    std::vector<uint8_t> enterBuffer;
    std::string longText = std::string(300, 'w');

    int32_t GetUserId() const override { return 1234567; }
    int32_t GetGameId() const override { return 88; }
    int32_t GetRoomId() const override { return 301; }
    int32_t GetTableNo() const override { return 17; }
    int32_t GetChairNo() const override { return 2; }
    int32_t GetLookerFlag() const override { return looker; }
    int32_t GetRoomType() const override { return roomType; }
    int32_t GetEnterParam() const override { return 5; }
    void SetRoomOptions(int32_t) override {}
    std::string GetWindowTitle() const override { return longText; }
    int32_t GetMajorVersion() const override { return 12; }
    int32_t GetMinorVersion() const override { return 3; }
    int32_t GetOptionalObject() const override { return 0; }
    // Fills the whole field: the connection terminates it.
    void GetMachineId(char (&id)[kMachineIdSize]) override { std::memset(id, 'm', sizeof id); }
    bool MakeOwnPlayerBrief(PlayerBrief& brief) const override
    {
        std::memset(&brief, 0, sizeof brief);
        // The same id as GetUserId returns; everything else in the record stays zero.
        brief.userId = 1234567;
        return true;
    }
    int32_t GetUserChair(int32_t) const override { return 2; }
    std::string GetUserName(int32_t) const override { return longText; }
    void SetPlayerSeated(int32_t) override {}
    uint8_t* GetExtraEnterData(size_t& size) override
    {
        // The bytes stay owned by this host, and the pointer is good only as long as enterBuffer
        // is not resized. An empty buffer gives null with size 0.
        size = enterBuffer.size();
        return enterBuffer.empty() ? nullptr : enterBuffer.data();
    }
    void OnEnterGameReply(const uint8_t* data, int32_t size) override { Touch(data, size); }
    void InitStartTimeout() override {}
    void DisarmStartTimeout() override {}
    void OnSilverBelowMinimum(const SilverLimitRecord&) override {}
    void OnSilverAboveMaximum(const SilverLimitRecord&) override {}
    void ShowChatLine(const char* line) override { g_sink = uint8_t(std::strlen(line)); }
    void SetActivityEnabled(int32_t) override {}
    int32_t GetActivityNameCount() const override { return nameCount; }
    void AddActiveActivity(int32_t id) override
    {
        // Ids must index the activity names. With a count of zero or below no id is valid, so a
        // single call aborts.
        if (id < 0 || id >= nameCount)
            std::abort();
    }
    void SetActivityEntry(int32_t id, const ActivityEntry& entry) override
    {
        // The text must be shorter than the field, which leaves room for a terminating zero.
        if (id < 0 || id >= nameCount || entry.text.size() >= kActivityTextSize)
            std::abort();
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

// The connection with the socket replaced by the input's answers.
class FuzzConnection : public CGameConnection
{
public:
    explicit FuzzConnection(Input& input) : CGameConnection(FuzzKey(), kTransportKeyBits, kStageAes, 0), m_input(input)
    {
    }

    bool IsConnected() const override { return true; }

    // Stands in for the network: checks the outgoing request, then reads from the input how it
    // ends. Once the input runs out its bytes read as zero, so the kind is 0 and further sends
    // fail instead of waiting.
    bool SendRequest(const MessageContext& context, const MessageRecord& request, MessageRecord* reply, int* timedOut,
                     int, int32_t, int32_t, int, const char*, int) override
    {
        Touch(request.data, request.dataLength);
        // Cleared before the outcome is known, so after a failed send Step does not compare
        // against an older reply.
        lastReply.clear();
        if (!reply || reply->data)
            std::abort();  // the connection hands over an empty reply to fill
        const uint8_t kind = m_input.Byte() % 8;
        if (kind == 0)
            return false;
        if (kind == 1) {
            if (timedOut)
                *timedOut = 1;
            return false;
        }
        // A request that wants no answer succeeds without using up input for a code or data.
        if (!context.needReply)
            return true;
        reply->code = m_input.Int32();
        const size_t length = size_t(m_input.Byte()) | size_t(m_input.Byte()) << 8;
        const std::vector<uint8_t> data = m_input.Take(length);
        // A copy of its own, since the reply's buffer goes to the connection and may be gone when
        // Step looks.
        lastReply = data;
        if (!data.empty()) {
            // Allocated with new[] and handed over with the reply; nothing in this class frees it.
            reply->data = new uint8_t[data.size()];
            std::memcpy(reply->data, data.data(), data.size());
        }
        // Counts the bytes really taken, not the length asked for: a length of 500 with 20 bytes
        // left gives 20.
        reply->dataLength = int32_t(data.size());
        return true;
    }

    // The data of the last request that was answered, empty if it failed or wanted no reply. Step
    // checks the connection's results against it.
    std::vector<uint8_t> lastReply;

private:
    Input& m_input;
};

// Reads a little-endian 32-bit value, taking bytes beyond the end as zero: the two bytes 01 02 at
// offset 0 give 513. This is how short replies are expected to be read.
int32_t LeWord(const std::vector<uint8_t>& b, size_t offset)
{
    uint8_t w[4] = {};
    for (size_t i = 0; i < 4 && offset + i < b.size(); ++i)
        w[i] = b[offset + i];
    return int32_t(uint32_t(w[0]) | uint32_t(w[1]) << 8 | uint32_t(w[2]) << 16 | uint32_t(w[3]) << 24);
}

// Whatever the bytes say, the list must keep to its maximum length, to ids below nameCount and to
// texts that fit their field.
void CheckActivityList(const uint8_t* data, int32_t size, int32_t nameCount)
{
    const ActivityList list = ParseActivityList(data, size, nameCount);
    if (list.active.size() > size_t(kMaxActivityEntries))
        std::abort();
    for (const ActiveActivity& a : list.active)
        if (a.id < 0 || a.id >= nameCount || a.entry.text.size() >= kActivityTextSize)
            std::abort();
}

// atoi's reading of the text, held to the int32 range.
int32_t ReferenceDecimal(const std::string& text)
{
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll stops at its own limits, which lie beyond int32, so the clamp still holds for longer
    // numbers: 99999999999 gives 2147483647. Text without digits gives 0.
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

// Makes one request chosen by the next input byte. Its arguments and the server's answers come
// from the same stream, so each call moves the input on. Where the result can be worked out from
// lastReply, it is compared.
void Step(FuzzConnection& connection, FuzzHost& host, Input& input)
{
    std::string text;
    const uint8_t request = input.Byte() % 18;
    switch (request) {
    case 0: {
        int32_t major = -1, minor = -1;
        if (connection.CheckVersion(text, major, minor)) {
            const auto& r = connection.lastReply;
            // The check may succeed only if the reply's first two words equal the host's version,
            // here 12 and 3.
            if (LeWord(r, 0) != host.GetMajorVersion() || LeWord(r, 4) != host.GetMinorVersion())
                std::abort();
        }
        break;
    }
    case 1:
        connection.LoadActiveConfig();
        break;
    case 2:
        connection.EnterGame(text);
        break;
    case 3:
        connection.CheckSilverLimits(text, input.Int32());
        break;
    case 4:
        connection.LeaveGame(text, input.Int32(), input.Int32());
        break;
    case 5:
        connection.SendCode201161(text);
        break;
    case 6:
        connection.ChangeTable(text);
        break;
    case 7:
        connection.SendCode201302(text);
        break;
    case 8: {
        uint8_t buffer[kAllowanceConfigSize];
        // The filler reveals bytes the call did not write: on success the buffer must hold the
        // reply, cut to its size, or zeros where the reply was shorter.
        std::memset(buffer, 0x77, sizeof buffer);
        if (connection.GetLowIncomeConfig(text, input.Int32(), buffer)) {
            const auto& r = connection.lastReply;
            for (size_t i = 0; i < sizeof buffer; ++i)
                if (buffer[i] != (i < r.size() ? r[i] : 0))
                    std::abort();
        }
        break;
    }
    case 9:
    case 10: {
        // Starts at -1 so that a call that leaves it unset is noticed: it must become the reply's
        // first word on success and 0 on failure.
        int32_t result = -1;
        const int32_t first = input.Int32();
        const int32_t second = input.Byte() % 3;
        const bool taken = request == 9 ? connection.TakeLowIncome(text, first, second, result)
                                        : connection.TakeLowIncome2(text, first, second, result);
        if (taken ? result != LeWord(connection.lastReply, 0) : result != 0)
            std::abort();
        break;
    }
    case 11:
        connection.IsGameRunning();
        break;
    case 12:
        connection.StandUp(input.Int32(), input.Int32());
        break;
    case 13: {
        std::vector<uint8_t> line = input.Take(input.Byte());
        // SendChat takes a C string, so a terminator is added; a zero byte from the input simply
        // ends the line earlier.
        line.push_back(0);
        connection.SendChat(reinterpret_cast<const char*>(line.data()));
        const size_t kept = CutChatText(reinterpret_cast<const char*>(line.data()), kChatTextSize - 1);
        // The cut must fit the chat field without its terminator and must not run past the line,
        // whose size here includes the added zero.
        if (kept > kChatTextSize - 1 || kept > line.size() - 1)
            std::abort();
        break;
    }
    case 14:
        connection.KeepAlive();
        break;
    case 15:
        connection.CallPlayer(input.Int32());
        break;
    case 16: {
        const size_t length = size_t(input.Byte()) | size_t(input.Byte()) << 8;
        const std::vector<uint8_t> data = input.Take(length);
        // An empty list is passed as null with size 0, which the parser must accept.
        CheckActivityList(data.empty() ? nullptr : data.data(), int32_t(data.size()), host.nameCount);
        break;
    }
    case 17: {
        // Up to 31 bytes of any value, so signs, blanks, letters and embedded zeros reach the
        // parser, which has to agree with strtoll on each.
        const std::vector<uint8_t> bytes = input.Take(input.Byte() % 32);
        const std::string textBytes(bytes.begin(), bytes.end());
        const char* begin = textBytes.data();
        if (ParseDecimalClamped(begin, begin + textBytes.size()) != ReferenceDecimal(textBytes))
            std::abort();
        break;
    }
    }
    // Whatever the reply, the text is the program's own or the server's, never
    // more than the server sent plus the program's longest line.
    if (text.size() > 20000 + 256)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    Input input{data, size};
    FuzzHost host;
    // Ranges from -2 to 13, so that negative and zero counts are tried too.
    host.nameCount = int32_t(input.Byte() % 16) - 2;
    host.looker = input.Byte() & 1;
    host.roomType = int32_t(input.Byte());
    host.enterBuffer.resize(input.Byte());
    // The connection keeps a reference to the input and a pointer to the host. Both are declared
    // earlier and so outlive it.
    FuzzConnection connection(input);
    connection.SetApp(&host);
    connection.OverrideRequestTimeout(1);
    // Each step uses at least its request byte, so short inputs end by themselves; the cap bounds
    // the time a long one takes.
    for (int steps = 0; steps < 64 && !input.Done(); ++steps)
        Step(connection, host, input);
    return 0;
}
