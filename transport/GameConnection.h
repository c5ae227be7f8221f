#pragma once
// The framework's connection to the game server: the socket (4000-byte pieces,
// CRC always on) with the proxy route, the hello, one synchronous request
// operation with a time-out per request code and a text per reply code, the
// round-trip statistics for the keep-alive, and the framework's request senders.
// Everything here runs on the user-interface thread; the application reaches it
// through its accessor, and it reaches the application through
// IGameConnectionHost.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/HallRecords.h"
#include "transport/BlockingProxySocket.h"
#include "transport/GameConnectionHost.h"
#include "transport/GameProxySettings.h"
#include "transport/GameRequestRecords.h"
#include "transport/GameRoundTripStats.h"
#include "transport/HzqSocket.h"
#include "transport/WireFormat.h"

// A reply's data block; the caller owns it.
using GameReplyData = std::unique_ptr<uint8_t[]>;

class CGameConnection : public CHzqSocket {
public:
    CGameConnection(const uint8_t* key, int32_t keyBits, int32_t cipherFlags, int32_t compressionFlags);
    ~CGameConnection() override;

    // The transport key (AES-128 from the key file, by default the one beside the
    // program) with cipher flags 0x100 and compression 0; from then on every
    // message is enciphered. False, with nothing changed, when the key cannot be
    // read. Before connecting.
    virtual bool UseTransportKey(const char* keyFile = nullptr);
    // Closes the proxy socket object, then the connection.
    void Close() override;
    using CHzqSocket::Connect;
    // Closes any earlier connection, then connects directly or through the proxy
    // and sends the hello. A failed proxy handshake sets *proxyFailed to 1.
    virtual bool Connect(const char* name, const char* address, int port, int* proxyFailed);
    virtual std::string GetProxyHost() const;
    // The receiver of the notifications; before connecting. A window is kept
    // in preference to a thread: thread messages are lost while a modal loop runs.
    virtual void SetNotifyThread(NotifyThreadId thread);
    virtual void SetNotifyWindow(NotifyWindow window);
    // Section "PROXY" of the hall's settings file.
    virtual void ReadProxySettings(const char* path);
    // Sends a request and, with wait, takes its reply. True when a reply (or,
    // without wait, the send) was obtained and its code is not 60031; the caller
    // then looks at replyCode (10 accepted). size is the data's size going in and
    // the reply data's size coming out.
    virtual bool Request(std::string& text, int32_t code, int32_t& size, const void* data, int32_t& replyCode,
                         GameReplyData& replyData, int wait);
    virtual int TimeoutSeconds(int32_t code);
    // Sets the text of codes that have one; others leave it as it was.
    virtual void ReplyText(std::string& text, int32_t code);
    virtual IGameConnectionHost* GetApp() const;

    // The framework's requests, in their fixed order.
    virtual bool IsGameRunning();
    virtual bool QueryTableInfo();  // the game sends 201140 itself: nothing here
    virtual bool CheckVersion(std::string& text, int32_t& newMajor, int32_t& newMinor);
    virtual bool LoadActiveConfig();
    virtual bool EnterGame(std::string& text);
    virtual bool CheckSilverLimits(std::string& text, int32_t value);
    virtual bool RequestStart();  // the game sends 201160 itself: nothing here
    virtual bool StandUp(int32_t userId, int32_t chair);
    // True when the leave was refused (the window stays open).
    virtual bool LeaveGame(std::string& text, int32_t userId, int32_t chair);
    virtual bool SendChat(const char* line);
    virtual bool SendChat2(const char* line);
    virtual bool CallPlayer(int32_t userId);
    virtual bool SendCode201180();  // not used by the framework: nothing here
    virtual bool KeepAlive();
    virtual bool LotteryRequest1();  // not used by the framework: nothing here
    virtual bool LotteryRequest2();  // likewise
    virtual bool FillEnterInfo(EnterGameInfo& info);
    virtual bool FillEnterExtra(PlayerBriefEntry& extra);
    // Copies the enter reply's data into the application's buffer, as far as it goes.
    virtual void StoreReplyData(const uint8_t* data, int32_t size);
    virtual bool SendCode201161(std::string& text);
    virtual bool ChangeTable(std::string& text);
    virtual bool SendCode201302(std::string& text);
    virtual bool OpenSafeBox();       // the safe box is not used by the framework: nothing here
    virtual bool TransferFromGame();  // likewise
    virtual bool TransferToGame();    // likewise
    virtual bool SendCode200043();    // likewise
    virtual void AccountReplyText(std::string& text, int32_t code);  // only for the safe box: nothing here
    virtual void AccountReplyText2(std::string& text, int32_t code);
    virtual bool GetLowIncomeConfig(std::string& text, int32_t value, uint8_t (&buffer)[kAllowanceConfigSize]);
    virtual bool TakeLowIncome(std::string& text, int32_t firstValue, int32_t secondValue, int32_t& result);
    virtual bool TakeLowIncome2(std::string& text, int32_t firstValue, int32_t secondValue, int32_t& result);

    // The application this connection serves; set once when it is built.
    void SetApp(IGameConnectionHost* app) { m_app = app; }

    const ProxySettings& GetProxySettings() const { return m_proxy; }
    int GetServerPort() const { return m_serverPort; }
    const char* GetServerName() const { return m_serverName; }
    const char* GetServerAddress() const { return m_serverAddress; }
    const CRoundTripStats& GetRoundTripStats() const { return m_roundTrip; }

    // The millisecond tick count that times requests (a steady clock by default).
    using TickSource = std::function<uint32_t()>;
    void SetTickSource(TickSource ticks);
    // Tests: every waited request waits this long instead of its code's time-out
    // (0 restores the codes' time-outs).
    void OverrideRequestTimeout(int milliseconds) { m_timeoutOverrideMs = milliseconds; }

protected:
    // What the game's senders share with the framework's: the table header of the
    // application's user and chair, the machine id, the wait cursor.
    TableRequestHeader MakeTableHeader() const;
    void GetMachineId(char (&id)[kMachineIdSize]);
    void BeginWait();
    void EndWait();

private:
    bool SendChatRecord(int32_t code, const char* line);
    bool SendSeatChange(int32_t code, std::string* text, int32_t userId, int32_t chair, int32_t& replyCode,
                        GameReplyData& reply, int32_t& replySize);
    bool TakeLowIncomeAs(int32_t code, size_t size, std::string& text, int32_t firstValue, int32_t secondValue,
                         int32_t& result);
    // The reply data of a silver-limit refusal to the application's handlers.
    void ReportSilverLimit(int32_t replyCode, const uint8_t* data, int32_t size);
    // A start request's reply (201161, 201302): accepted disarms the start time-out,
    // a silver-limit refusal goes to the application; true when accepted.
    bool TakeStartReply(int32_t replyCode, const uint8_t* data, int32_t size);

    int m_serverPort = 0;
    char m_serverName[32] = {};
    char m_serverAddress[32] = {};
    ProxySettings m_proxy;
    NotifyThreadId m_notifyThread = 0;
    NotifyWindow m_notifyWindow = 0;
    CBlockingProxySocket m_proxySocket;
    CRoundTripStats m_roundTrip;

    IGameConnectionHost* m_app = nullptr;
    uint8_t m_transportKey[kTransportKeyBytes] = {};
    TickSource m_ticks;
    int m_timeoutOverrideMs = 0;
};

// Cuts a chat line to at most limit bytes without splitting a double-byte
// character of code page 936; returns the bytes kept.
size_t CutChatText(const char* line, size_t limit);
