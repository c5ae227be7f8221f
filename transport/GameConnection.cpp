/*
 * Speaks the game's request protocol over the socket base class: it connects directly or through a
 * proxy, then sends fixed-layout records and turns the replies into results, texts and calls on
 * the host, m_app. Each operation clears a record, fills it from the host and passes it to
 * Request, which sends it, waits if asked, and hands back the reply's code and data. The operation
 * then decides by the code. Connect reads the notification target and the proxy settings, so they
 * must be set before it. Most operations give up without sending when there is no host.
 */
#include "transport/GameConnection.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "transport/GameReplyTexts.h"
#include "transport/GameStartupReplies.h"
#include "transport/Log.h"
#include "transport/TransportKey.h"
#include "transport/Utilities.h"

namespace {

// The units follow the calls these go to: the direct and attach connects count in seconds, the
// proxy connect and the greeting in milliseconds.
constexpr int kConnectSeconds = 10;
constexpr int kProxyConnectMs = 10000;
constexpr int kAttachConnectSeconds = 5;
constexpr int kGreetingMs = 10000;

// Cutting to 32 bits makes the count wrap after about 49.7 days. Unsigned subtraction still gives
// the right span: from 0xFFFFFFF0 to 0x10 is 32 ms. The steady clock does not jump when the system
// time is set.
uint32_t SteadyTicks()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

template <typename Record>
Record ZeroRecord()
{
    // Fields a caller does not set go out as 0. Clearing by bytes suits only plain data records,
    // with no strings or other members that have constructors.
    Record record;
    std::memset(&record, 0, sizeof(record));
    return record;
}

// The data block a request gives back, with its size.
struct Reply {
    // Stays 0 when a send fails without timing out, because Request writes a code only for no
    // connection, a timeout or a completed send.
    int32_t code = 0;
    // Goes in as the request's length and comes back as the reply's.
    int32_t size = 0;
    GameReplyData data;
};

// A request whose data is a record, or its first size bytes; reply takes the answer.
template <typename Record>
bool RequestRecord(CGameConnection& connection, std::string& text, int32_t code, const Record& record, int wait,
                   Reply& reply, size_t size = sizeof(Record))
{
    // A size below the full record sends just its leading bytes, so the optional fields must lie
    // at the end. It must not exceed the record.
    reply.size = int32_t(size);
    return connection.Request(text, code, reply.size, &record, reply.code, reply.data, wait);
}

// A record sent without waiting for a reply.
template <typename Record>
bool PostRecord(CGameConnection& connection, int32_t code, const Record& record)
{
    // Text and reply are dropped, so true says that the record was sent, not that the server
    // accepted it.
    std::string text;
    Reply reply;
    return RequestRecord(connection, text, code, record, 0, reply);
}

// The 32-byte table request: the table header alone, waited for.
bool RequestTable(CGameConnection& connection, std::string& text, int32_t code, const TableRequestHeader& header,
                  Reply& reply)
{
    TableRequestRecord record = ZeroRecord<TableRequestRecord>();
    record.header = header;
    return RequestRecord(connection, text, code, record, 1, reply);
}

}  // namespace

// Returns how many bytes of the line fit in limit without splitting a double-byte character. The
// bytes 41 B0 A1 B0 A1 with limit 4 give 3: the second pair would end at 5, and taking half of it
// would leave a stray lead byte.
size_t CutChatText(const char* line, size_t limit)
{
    if (!line)
        return 0;
    size_t kept = 0;
    while (line[kept] != 0) {
        const auto lead = static_cast<unsigned char>(line[kept]);
        // The current byte is not the terminator, so the next one can be read. A lead byte right
        // before the terminator has trail 0 and counts as a single byte.
        const auto trail = static_cast<unsigned char>(line[kept + 1]);
        // A lead byte with its trail byte is one character; anything else is one byte.
        const size_t width = (lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F) ? 2 : 1;
        if (kept + width > limit)
            break;
        kept += width;
    }
    return kept;
}

CGameConnection::CGameConnection(const uint8_t* key, int32_t keyBits, int32_t cipherFlags, int32_t compressionFlags)
    : CHzqSocket(key, keyBits, cipherFlags, compressionFlags, 1, kPieceSize), m_ticks(SteadyTicks)
{
}

CGameConnection::~CGameConnection()
{
    // The worker calls the virtual operations until Close has returned.
    CGameConnection::Close();
}

void CGameConnection::SetTickSource(TickSource ticks)
{
    // An empty source brings back the steady clock, so m_ticks can be called without a test in
    // Request.
    m_ticks = ticks ? std::move(ticks) : TickSource(SteadyTicks);
}

bool CGameConnection::UseTransportKey(const char* keyFile)
{
    uint8_t key[kTransportKeyBytes];
    // The key is read into a local array, so a failed load leaves the current key and transform in
    // place.
    const bool loaded = keyFile ? LoadTransportKeyFile(keyFile, key) : LoadTransportKey(key);
    if (!loaded) {
        LogWrite("Transport key missing or unreadable: %s", keyFile ? keyFile : kTransportKeyFileName);
        return false;
    }
    std::memcpy(m_transportKey, key, sizeof(m_transportKey));
    std::memset(key, 0, sizeof(key));
    SetTransform(m_transportKey, kTransportKeyBits, kStageAes, kStageStored);
    return true;
}

void CGameConnection::Close()
{
    // After a proxy connect the handle belongs to the connection, so the proxy
    // socket has none left to close.
    m_proxySocket.Close();
    CHzqSocket::Close();
}

// Drops the present connection first, then connects and exchanges the greeting within its time
// limit. When a window is set it receives the notifications and the thread is passed as 0.
bool CGameConnection::Connect(const char* name, const char* address, int port, int* proxyFailed)
{
    BeginWait();
    Close();
    uint8_t hello[kHelloTextLength];
    std::memcpy(hello, kHelloText, sizeof(hello));

    bool connected = false;
    if (m_proxy.needed != 0) {
        if (!m_proxySocket.BlockingConnect(address ? address : "", port, m_proxy.type, m_proxy.host, m_proxy.port,
                                           m_proxy.user, m_proxy.password, kProxyConnectMs)) {
            LogWrite("Proxy connect to %s:%d failed (%d)", m_proxy.host, m_proxy.port, m_proxySocket.GetLastError());
            // Set only when the connect through the proxy fails, not when the later attach does,
            // and not cleared anywhere here. The caller has to start it at 0.
            if (proxyFailed)
                *proxyFailed = 1;
            EndWait();
            return false;
        }
        // Detach gives up the proxy socket's handle, so from here this connection alone has to
        // close it.
        connected = Attach(m_proxySocket.Detach(), m_notifyWindow, m_notifyWindow ? 0 : m_notifyThread, 0, hello,
                           kHelloTextLength, kGreetingMs, nullptr, 0, kAttachConnectSeconds);
    } else {
        connected = CreateAndConnect(address, port, kConnectSeconds, m_notifyWindow,
                                     m_notifyWindow ? 0 : m_notifyThread, 0, hello, kHelloTextLength, kGreetingMs);
    }
    // A failed attempt keeps the name, address and port of the last successful one.
    if (connected) {
        m_serverPort = port;
        CopyStringBounded(m_serverName, name ? name : "");
        CopyStringBounded(m_serverAddress, address ? address : "");
    }
    EndWait();
    return connected;
}

std::string CGameConnection::GetProxyHost() const
{
    return m_proxy.host;
}

// Has an effect only while no window is set.
void CGameConnection::SetNotifyThread(NotifyThreadId thread)
{
    m_notifyThread = thread;
}

void CGameConnection::SetNotifyWindow(NotifyWindow window)
{
    m_notifyWindow = window;
}

void CGameConnection::ReadProxySettings(const char* path)
{
    m_proxy = ReadProxySettingsFile(path);
}

// The size goes in as the request's length and comes back as the reply's, 0 on failure. False
// covers a missing connection, bad arguments, a failed or timed out send, and a reply that is the
// server's own text; any other reply code gives true, even one that means refusal, so callers must
// look at replyCode.
bool CGameConnection::Request(std::string& text, int32_t code, int32_t& size, const void* data, int32_t& replyCode,
                              GameReplyData& replyData, int wait)
{
    BeginWait();
    // Done before the first early return, so that no failure leaves the data of an earlier reply
    // behind.
    replyData.reset();
    if (!IsConnected()) {
        replyCode = kReplyNotConnected;
        text = kTextNotConnected;
        size = 0;
        EndWait();
        return false;
    }
    if (size < 0 || (size > 0 && !data)) {
        text = kTextSendFailed;
        size = 0;
        EndWait();
        return false;
    }

    MessageContext context;
    context.socket = int32_t(GetSocket());
    context.needReply = wait != 0 ? 1 : 0;
    MessageRecord request;
    request.code = code;
    request.dataLength = size;
    // The record's pointer is not const, hence the cast. The bytes still belong to the caller and
    // are not freed here.
    request.data = size > 0 ? const_cast<uint8_t*>(static_cast<const uint8_t*>(data)) : nullptr;
    MessageRecord reply;

    // A positive override in milliseconds replaces the code's own limit, which is in seconds: 8
    // becomes 8000.
    const int timeoutMs = m_timeoutOverrideMs > 0 ? m_timeoutOverrideMs : TimeoutSeconds(code) * 1000;
    const uint32_t start = m_ticks();
    int timedOut = 0;
    const bool sent = SendRequest(context, request, &reply, &timedOut, timeoutMs, 0, 0, 1, nullptr, 0);
    if (!sent) {
        // Releases whatever the reply record may already hold, since it is not handed on.
        FreeMessageData(&reply);
        if (timedOut) {
            replyCode = kReplyTimedOut;
            text = kTextRequestTimedOut;
        } else {
            text = kTextSendFailed;
        }
        size = 0;
        EndWait();
        return false;
    }
    // Only answered requests are counted. A send without waiting would add a time close to 0 and
    // pull down the average KeepAlive reports.
    if (wait != 0)
        m_roundTrip.Add(m_ticks() - start);

    size = reply.dataLength;
    replyCode = reply.code;
    // Ownership moves to the caller's pointer; clearing the record's fields afterwards leaves a
    // single owner.
    replyData.reset(reply.data);
    reply.data = nullptr;
    reply.dataLength = 0;

    if (replyCode == kReplyServerText) {
        // The server's own text, bounded by its data even when it is not terminated.
        const char* chars = reinterpret_cast<const char*>(replyData.get());
        // Five bytes "abc", 0, "x" give a length of 3, and three bytes "abc" without a terminator
        // give 3 as well. Without data the text becomes empty.
        const void* end = chars ? std::memchr(chars, 0, size_t(size)) : nullptr;
        const size_t length = !chars ? 0 : end ? size_t(static_cast<const char*>(end) - chars) : size_t(size);
        text.assign(chars ? chars : "", length);
        // The data has been copied into text, so the caller gets no block and a size of 0, as with
        // other failures.
        replyData.reset();
        size = 0;
        EndWait();
        return false;
    }
    ReplyText(text, replyCode);
    EndWait();
    return true;
}

int CGameConnection::TimeoutSeconds(int32_t code)
{
    return RequestTimeoutSeconds(code);
}

void CGameConnection::ReplyText(std::string& text, int32_t code)
{
    // A code without a text leaves the string as it was, so a caller that did not clear it may
    // still see older text.
    if (const char* found = FindReplyText(code))
        text = found;
}

IGameConnectionHost* CGameConnection::GetApp() const
{
    return m_app;
}

// --- the framework's requests ---------------------------------------------------------

TableRequestHeader CGameConnection::MakeTableHeader() const
{
    // The host is used here without a test, as in GetMachineId; the operations that call them have
    // checked it.
    TableRequestHeader header = ZeroRecord<TableRequestHeader>();
    header.userId = m_app->GetUserId();
    header.roomId = m_app->GetRoomId();
    header.tableNumber = m_app->GetTableNo();
    header.chair = m_app->GetChairNo();
    return header;
}

void CGameConnection::GetMachineId(char (&id)[kMachineIdSize])
{
    std::memset(id, 0, sizeof(id));
    m_app->GetMachineId(id);
    // Ends the id even when the host fills the whole array.
    id[kMachineIdSize - 1] = 0;
}

void CGameConnection::BeginWait()
{
    // The pairs nest: CheckVersion opens one and Request opens another inside it. Every return
    // path therefore needs its own EndWait.
    if (m_app)
        m_app->BeginWaitCursor();
}

void CGameConnection::EndWait()
{
    if (m_app)
        m_app->EndWaitCursor();
}

bool CGameConnection::IsGameRunning()
{
    if (!m_app)
        return false;
    std::string text;
    Reply reply;
    if (!RequestTable(*this, text, kRequestIsGameRunning, MakeTableHeader(), reply))
        return false;
    // The room options are taken from the reply even when its code says that no game is running.
    if (reply.data && reply.size > 0)
        m_app->SetRoomOptions(ReadReplyInt32(reply.data.get(), reply.size));
    return reply.code == kReplyGameRunning;
}

bool CGameConnection::QueryTableInfo()
{
    return false;
}

bool CGameConnection::CheckVersion(std::string& text, int32_t& newMajor, int32_t& newMinor)
{
    BeginWait();
    Reply reply;
    reply.size = 0;
    // Any failure, the server's own text included, is replaced by the busy text. A request without
    // data passes size 0, which Request accepts with a null pointer.
    if (!Request(text, kRequestCheckVersion, reply.size, nullptr, reply.code, reply.data, 1) || !reply.data ||
        reply.size <= 0 || !m_app) {
        text = kTextServerBusy;
        EndWait();
        return false;
    }
    const VersionReplyRecord version = ReadReplyRecord<VersionReplyRecord>(reply.data.get(), reply.size);
    const VersionCheckResult result =
        CompareGameVersion(version.major, version.minor, m_app->GetMajorVersion(), m_app->GetMinorVersion());
    EndWait();
    if (result.equal)
        return true;
    text = result.text;
    // Each number is written only if that part is newer, so the caller's starting values tell
    // which one changed.
    if (result.majorNewer)
        newMajor = result.newMajor;
    if (result.minorNewer)
        newMinor = result.newMinor;
    return false;
}

bool CGameConnection::LoadActiveConfig()
{
    std::string text;
    Reply reply;
    reply.size = 0;
    if (!Request(text, kRequestActiveConfig, reply.size, nullptr, reply.code, reply.data, 1) || !reply.data ||
        reply.size <= 0 || !m_app) {
        LogWrite("ACTIVECONFIG failed: %s", text.c_str());
        return false;
    }
    const ActivityList list = ParseActivityList(reply.data.get(), reply.size, m_app->GetActivityNameCount());
    // The enabled state is set even if the list turns out empty. Each activity is then added
    // before its entry is stored under the same id.
    m_app->SetActivityEnabled(list.enabled);
    LogWrite("ACTIVECONFIG count=[%d]", list.count);
    for (const ActiveActivity& activity : list.active) {
        m_app->AddActiveActivity(activity.id);
        m_app->SetActivityEntry(activity.id, activity.entry);
    }
    return true;
}

bool CGameConnection::FillEnterInfo(EnterGameInfo& info)
{
    // Cleared before the host is tested, so false leaves a record of zeros rather than old
    // contents.
    info = ZeroRecord<EnterGameInfo>();
    PlayerBrief own;
    if (!m_app || !m_app->MakeOwnPlayerBrief(own))
        return false;
    info.userId = own.userId;
    info.playerFlags = own.flags;
    info.gameId = m_app->GetGameId();
    info.roomId = m_app->GetRoomId();
    info.tableNumber = m_app->GetTableNo();
    info.chair = m_app->GetChairNo();
    GetMachineId(info.machineId);
    info.lookerOn = m_app->GetLookerFlag();
    info.optionalObject = m_app->GetOptionalObject();
    info.enterParam = m_app->GetEnterParam();
    return true;
}

bool CGameConnection::FillEnterExtra(PlayerBriefEntry& extra)
{
    extra = ZeroRecord<PlayerBriefEntry>();
    PlayerBrief brief = ZeroRecord<PlayerBrief>();
    if (!m_app || !m_app->MakeOwnPlayerBrief(brief))
        return false;
    // Only the brief is filled; the rest of the entry stays 0.
    extra.brief = brief;
    return true;
}

void CGameConnection::StoreReplyData(const uint8_t* data, int32_t size)
{
    if (!m_app || !data || size <= 0)
        return;
    size_t capacity = 0;
    uint8_t* buffer = m_app->GetExtraEnterData(capacity);
    if (!buffer || capacity == 0)
        return;
    // A reply of 600 bytes for a buffer of 512 stores the first 512 and logs the difference. A
    // shorter reply leaves the end of the buffer untouched.
    const size_t copied = size_t(size) < capacity ? size_t(size) : capacity;
    if (size_t(size) > capacity)
        LogWrite("Enter reply: %d bytes for a buffer of %d", size, int(capacity));
    std::memcpy(buffer, data, copied);
}

bool CGameConnection::EnterGame(std::string& text)
{
    EnterGameRequest request = ZeroRecord<EnterGameRequest>();
    if (!FillEnterInfo(request.info)) {
        text = kTextObjectMissing;
        return false;
    }
    FillEnterExtra(request.extra);
    // The room type decides the length sent: the info alone, or the info followed by the player
    // brief. This relies on info being the first member of the request.
    const bool withBrief = (m_app->GetRoomType() & kRoomTypeBit6) != 0;
    Reply reply;
    if (!RequestRecord(*this, text, kRequestEnterGame, request, 1, reply,
                       withBrief ? sizeof(EnterGameRequest) : sizeof(EnterGameInfo)))
        return false;
    switch (reply.code) {
    // A reply without data still counts as entered, but the player is marked as not seated. With
    // data, a looker is not seated either, yet the data is stored.
    case kReplyEnterSeated:
        m_app->InitStartTimeout();
        if (reply.data && reply.size > 0) {
            m_app->SetPlayerSeated(m_app->GetLookerFlag() != 0 ? 0 : 1);
            StoreReplyData(reply.data.get(), reply.size);
        } else {
            m_app->SetPlayerSeated(0);
        }
        return true;
    case kReplyEnterWithPlayers:
        // The data belongs to the local reply and is freed on return, so the host has to copy what
        // it keeps. It may be null with size 0.
        m_app->OnEnterGameReply(reply.data.get(), reply.size);
        return true;
    case kReplyResultPending:
        text = kTextEnterResultPending;
        return false;
    // The text stays as Request left it, with the general text for the code if there is one.
    default:
        return false;
    }
}

bool CGameConnection::CheckSilverLimits(std::string& text, int32_t value)
{
    text.clear();
    // A negative value is refused before anything is sent, and text stays empty.
    if (value < 0 || !m_app)
        return false;
    SilverRewardRecord record = ZeroRecord<SilverRewardRecord>();
    record.userId = m_app->GetUserId();
    record.gameId = m_app->GetGameId();
    record.roomId = m_app->GetRoomId();
    record.tableNumber = m_app->GetTableNo();
    record.chair = m_app->GetChairNo();
    record.value = value;
    GetMachineId(record.machineId);
    Reply reply;
    if (!RequestRecord(*this, text, kRequestSilverReward, record, 1, reply))
        return false;
    char line[256];
    switch (reply.code) {
    case kReplyAccepted:
        return true;
    case kReplyRequestFailed:
        text = kTextRequestFailed;
        break;
    case kReplySilverAboveRoomLimit:
        std::snprintf(line, sizeof(line), kFormatSilverAboveRoomLimit, ReadReplyInt32(reply.data.get(), reply.size));
        text = line;
        break;
    case kReplySilverNotAllowed:
        // The buffer bounds the line, so a long window title is cut.
        std::snprintf(line, sizeof(line), kFormatSilverNotAllowed, m_app->GetWindowTitle().c_str());
        text = line;
        break;
    default:
        // Request has already put in the general text for this code; a text found in the account
        // table replaces it.
        AccountReplyText2(text, reply.code);
        break;
    }
    return false;
}

bool CGameConnection::RequestStart()
{
    return false;
}

// The text pointer also decides the waiting: with null the record is only posted, as StandUp does,
// and with a string the reply is awaited, as LeaveGame does.
bool CGameConnection::SendSeatChange(int32_t code, std::string* text, int32_t userId, int32_t chair,
                                     int32_t& replyCode, GameReplyData& reply, int32_t& replySize)
{
    if (!m_app)
        return false;
    SeatChangeRecord record = ZeroRecord<SeatChangeRecord>();
    const int32_t myUserId = m_app->GetUserId();
    record.userId = userId;
    record.roomId = m_app->GetRoomId();
    record.tableNumber = m_app->GetTableNo();
    record.chair = chair;
    // The first fields describe the user being moved and the my fields the player who asks. This
    // is 1 when they are different users.
    record.notMine = userId != myUserId ? 1 : 0;
    record.myTableNumber = m_app->GetTableNo();
    record.myChair = m_app->GetChairNo();
    record.myUserId = myUserId;
    GetMachineId(record.machineId);
    std::string unused;
    replySize = int32_t(sizeof(record));
    return Request(text ? *text : unused, code, replySize, &record, replyCode, reply, text ? 1 : 0);
}

bool CGameConnection::StandUp(int32_t userId, int32_t chair)
{
    Reply reply;
    return SendSeatChange(kRequestStandUp, nullptr, userId, chair, reply.code, reply.data, reply.size);
}

// True means that the reply was one of three codes that set a text here. A failed request and
// every other code, plain acceptance included, give false, so false does not mean that the player
// stayed.
bool CGameConnection::LeaveGame(std::string& text, int32_t userId, int32_t chair)
{
    text.clear();
    Reply reply;
    if (!SendSeatChange(kRequestLeaveGame, &text, userId, chair, reply.code, reply.data, reply.size))
        return false;
    char line[256];
    switch (reply.code) {
    case kReplyLeaveKeepPlaying:
        text = kTextLeaveKeepPlaying;
        return true;
    case kReplyLeaveWaitSeconds:
        std::snprintf(line, sizeof(line), kFormatLeaveWaitSeconds, ReadReplyInt32(reply.data.get(), reply.size));
        text = line;
        return true;
    case kReplyResultPending:
        text = kTextLeaveResultPending;
        return true;
    default:
        return false;
    }
}

bool CGameConnection::SendChatRecord(int32_t code, const char* line)
{
    if (!m_app)
        return false;
    ChatRecord record = ZeroRecord<ChatRecord>();
    record.header = MakeTableHeader();
    GetMachineId(record.machineId);
    // One byte is held back, so the cleared record always keeps a terminator after the text. A
    // null line gives 0 bytes and sends an empty text.
    const size_t kept = CutChatText(line, kChatTextSize - 1);
    if (kept > 0)
        std::memcpy(record.text, line, kept);
    return PostRecord(*this, code, record);
}

bool CGameConnection::SendChat(const char* line)
{
    return SendChatRecord(kRequestChat, line);
}

bool CGameConnection::SendChat2(const char* line)
{
    return SendChatRecord(kRequestChat2, line);
}

bool CGameConnection::CallPlayer(int32_t userId)
{
    if (!m_app)
        return false;
    CallRecord record = ZeroRecord<CallRecord>();
    record.header = MakeTableHeader();
    record.calledUserId = userId;
    // The host looks up the chair of the called user; the header carries the caller's own.
    record.calledChair = m_app->GetUserChair(userId);
    return PostRecord(*this, kRequestCallPlayer, record);
}

bool CGameConnection::SendCode201180()
{
    return false;
}

bool CGameConnection::KeepAlive()
{
    if (!m_app)
        return false;
    KeepAliveRecord record = ZeroRecord<KeepAliveRecord>();
    record.userId = m_app->GetUserId();
    // Reports the round-trip times gathered by the waited requests, limited by the cap. The
    // keep-alive itself is posted without waiting and adds no time of its own.
    m_roundTrip.Take(kKeepAliveTimeCap, record.averageMs, record.maximumMs);
    return PostRecord(*this, kRequestKeepAlive, record);
}

bool CGameConnection::LotteryRequest1()
{
    return false;
}

bool CGameConnection::LotteryRequest2()
{
    return false;
}

void CGameConnection::ReportSilverLimit(int32_t replyCode, const uint8_t* data, int32_t size)
{
    const SilverLimitRecord record = ReadReplyRecord<SilverLimitRecord>(data, size);
    // Every code but the one for too little is treated as too much, so only these two codes may be
    // passed in.
    if (replyCode == kReplySilverBelowMinimum)
        m_app->OnSilverBelowMinimum(record);
    else
        m_app->OnSilverAboveMaximum(record);
}

// Shared by the two start requests. Only acceptance disarms the start timeout; a silver limit is
// reported to the host and, like any other code, leaves it alone.
bool CGameConnection::TakeStartReply(int32_t replyCode, const uint8_t* data, int32_t size)
{
    switch (replyCode) {
    case kReplyAccepted:
        m_app->DisarmStartTimeout();
        return true;
    case kReplySilverBelowMinimum:
    case kReplySilverAboveMaximum:
        ReportSilverLimit(replyCode, data, size);
        return false;
    default:
        return false;
    }
}

bool CGameConnection::SendCode201161(std::string& text)
{
    text.clear();
    if (!m_app)
        return false;
    Reply reply;
    // The reply is looked at only if the request succeeded, so a failed send cannot disarm the
    // timeout.
    return RequestTable(*this, text, kRequestCode201161, MakeTableHeader(), reply) &&
           TakeStartReply(reply.code, reply.data.get(), reply.size);
}

bool CGameConnection::ChangeTable(std::string& text)
{
    text.clear();
    // A looker cannot change tables; nothing is sent and text stays empty.
    if (!m_app || m_app->GetLookerFlag() != 0)
        return false;
    Reply reply;
    if (!RequestTable(*this, text, kRequestChangeTable, MakeTableHeader(), reply))
        return false;
    if (reply.code == kReplyAccepted)
        return true;
    // This refusal is shown as a chat line; text is not changed for it here.
    if (reply.code == kReplyChangeTableTooOften)
        m_app->ShowChatLine(kLineChangeTableTooOften);
    return false;
}

bool CGameConnection::SendCode201302(std::string& text)
{
    text.clear();
    if (!m_app || m_app->GetLookerFlag() != 0)
        return false;
    const int32_t roomType = m_app->GetRoomType();
    // Both bits must be set; a room with only one of them sends nothing.
    if ((roomType & kRoomTypeBit1) == 0 || (roomType & kRoomTypeBit7) == 0)
        return false;
    Reply reply;
    return RequestTable(*this, text, kRequestCode201302, MakeTableHeader(), reply) &&
           TakeStartReply(reply.code, reply.data.get(), reply.size);
}

bool CGameConnection::OpenSafeBox()
{
    return false;
}

bool CGameConnection::TransferFromGame()
{
    return false;
}

bool CGameConnection::TransferToGame()
{
    return false;
}

bool CGameConnection::SendCode200043()
{
    return false;
}

void CGameConnection::AccountReplyText(std::string&, int32_t)
{
}

void CGameConnection::AccountReplyText2(std::string& text, int32_t code)
{
    if (const char* found = FindAccountReplyText2(code))
        text = found;
}

bool CGameConnection::GetLowIncomeConfig(std::string& text, int32_t value, uint8_t (&buffer)[kAllowanceConfigSize])
{
    text.clear();
    if (!m_app)
        return false;
    AllowanceConfigRecord record = ZeroRecord<AllowanceConfigRecord>();
    record.header = MakeTableHeader();
    record.value = value;
    Reply reply;
    if (!RequestRecord(*this, text, kRequestLowIncomeConfig, record, 1, reply))
        return false;
    // The buffer is written only past this point, so any failure leaves the caller's contents
    // alone.
    if (reply.code != kReplyAccepted || !reply.data || reply.size <= 0)
        return false;
    std::memset(buffer, 0, sizeof(buffer));
    // The buffer was cleared first, so a short reply is followed by zeros; a longer one is cut to
    // the buffer's size.
    std::memcpy(buffer, reply.data.get(), size_t(reply.size) < sizeof(buffer) ? size_t(reply.size) : sizeof(buffer));
    return true;
}

// Sends one claim in either of two lengths, chosen by size together with the code. The result is 0
// on every failure, so a caller needs the return value to tell that from a reply of 0.
bool CGameConnection::TakeLowIncomeAs(int32_t code, size_t size, std::string& text, int32_t firstValue,
                                      int32_t secondValue, int32_t& result)
{
    text.clear();
    result = 0;
    // Lookers are refused, and the second value may only be 0 or 1.
    if (!m_app || m_app->GetLookerFlag() != 0 || secondValue < 0 || secondValue > 1)
        return false;
    AllowanceClaimRecord record = ZeroRecord<AllowanceClaimRecord>();
    record.header = MakeTableHeader();
    CopyStringBounded(record.userName, m_app->GetUserName(m_app->GetUserId()).c_str());
    record.firstValue = firstValue;
    record.secondValue = secondValue;
    // The short form ends before the machine id, so the host is asked for it only when the whole
    // record goes out.
    if (size == sizeof(AllowanceClaimRecord))
        GetMachineId(record.machineId);
    Reply reply;
    if (!RequestRecord(*this, text, code, record, 1, reply, size))
        return false;
    if (reply.code != kReplyAccepted)
        return false;
    result = ReadReplyInt32(reply.data.get(), reply.size);
    return true;
}

bool CGameConnection::TakeLowIncome(std::string& text, int32_t firstValue, int32_t secondValue, int32_t& result)
{
    // The short size must stay below the full record's, or the test on size would take this for
    // the long form.
    return TakeLowIncomeAs(kRequestLowIncomeClaim, kAllowanceClaimShortSize, text, firstValue, secondValue, result);
}

bool CGameConnection::TakeLowIncome2(std::string& text, int32_t firstValue, int32_t secondValue, int32_t& result)
{
    return TakeLowIncomeAs(kRequestLowIncomeClaim2, sizeof(AllowanceClaimRecord), text, firstValue, secondValue,
                           result);
}
