#pragma once
// The project's own game server on 127.0.0.1, built from the client's wire code and
// request records. It takes the hello of each client, reassembles the framed
// requests, checks every frame and every framework request's size and wait flag,
// and answers as it is told: a reply code with data, a 60031 text, or nothing.
// Anything malformed is a failure: reported, and the client is dropped.
//
// One thread serves every client; answers are chosen and sent on it.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/loopback/LoopbackService.h"
#include "tools/testserver/ServerAnswers.h"
#include "transport/GameRequestRecords.h"
#include "transport/HzqTransform.h"
#include "transport/SocketApi.h"
#include "transport/WireFormat.h"

namespace testserver {

struct ServerRequest {
    int client = 0;  // 1, 2, ... in the order the clients came
    int32_t sequence = 0;
    bool needReply = false;
    int32_t code = 0;
    Bytes data;
};

class CTestGameServer {
public:
    // The transport key is copied; messages are AES-enciphered both ways.
    explicit CTestGameServer(const uint8_t (&key)[kTransportKeyBytes]);
    ~CTestGameServer();
    CTestGameServer(const CTestGameServer&) = delete;
    CTestGameServer& operator=(const CTestGameServer&) = delete;

    // Listens on 127.0.0.1:port (0: a free port) and starts serving.
    bool Start(std::uint16_t port = 0);
    void Stop();
    std::uint16_t Port() const { return m_service.Port(); }

    // What the server answers (any thread).
    ServerAnswers& Answers() { return m_answers; }
    // The stages of the server's replies (AES and stored unless told); before Start.
    // Requests are read in whatever stages they come.
    void SetReplyStages(int32_t cipherFlags, int32_t compressionFlags);
    // false: requests are still checked, counted and answered but not kept, so that a
    // long run (a benchmark) does not pile them up.
    void SetKeepRequests(bool keep);

    // Called on the server's thread with each failure's text.
    void SetFailureHandler(std::function<void(const std::string&)> handler);
    // Called on the server's thread with each well-formed request.
    void SetRequestHandler(std::function<void(const ServerRequest&)> handler);
    // Called on the server's thread with each well-formed request before the set
    // answers: true when it chose the answer (a table that plays the game).
    void SetAnswerHandler(std::function<bool(const ServerRequest&, ServerAnswer&)> handler);
    // Called on the server's thread with the number of each client whose connection
    // ended (it closed, failed or was dropped).
    void SetGoneHandler(std::function<void(int)> handler);

    // Cues, carried out on the server's thread: a notification (a message of the
    // server's own, answered by nobody) to a client, and a client dropped. False
    // when the server does not run.
    bool PushNotification(int client, int32_t code, const Bytes& data);
    bool DropClient(int client);

    // Observations; the waits are bounded.
    bool WaitForClients(int count, int timeoutMs);
    bool WaitForRequests(std::size_t count, int timeoutMs);
    std::vector<ServerRequest> Requests() const;
    std::size_t RequestCount() const;  // kept or not
    std::vector<std::string> Failures() const;
    int Clients() const;
    // The last keep-alive received, and how many came.
    KeepAliveRecord LastKeepAlive() const;
    int KeepAlives() const;

private:
    struct Client;

    void Run();
    void Accept();
    void Read(Client& client);
    void HandleRequest(Client& client, ServerRequest request);
    // The size and wait flag of a framework request; empty when they are right.
    std::string CheckRequest(const ServerRequest& request) const;
    void SendReply(Client& client, int32_t sequence, const ServerAnswer& answer);
    void SendFrames(Client& client, int32_t kind, int32_t sequence, const ServerAnswer& answer);
    void Fail(Client* client, const std::string& text);
    // The cues queued by other threads.
    void RunCues();
    void SendNotification(Client& client, int32_t code, const Bytes& data);
    void DropDeadClients();

    uint8_t m_key[kTransportKeyBytes] = {};
    StageSettings m_stages;
    ServerAnswers m_answers;

    loopback::CLoopbackService m_service;

    // The server's thread only.
    std::vector<std::unique_ptr<Client>> m_clients;
    int m_nextClient = 0;
    Bytes m_readBlock;

    mutable std::mutex m_lock;  // what follows
    std::condition_variable m_changed;
    std::function<void(const std::string&)> m_onFailure;
    std::function<void(const ServerRequest&)> m_onRequest;
    std::function<bool(const ServerRequest&, ServerAnswer&)> m_onAnswer;
    std::function<void(int)> m_onGone;
    std::vector<ServerRequest> m_requests;
    std::size_t m_requestCount = 0;
    bool m_keepRequests = true;
    std::vector<std::string> m_failures;
    int m_clientCount = 0;
    KeepAliveRecord m_lastKeepAlive{};
    struct Cue {
        int client = 0;
        bool drop = false;
        int32_t code = 0;
        Bytes data;
    };
    std::vector<Cue> m_cues;
    int m_keepAlives = 0;
};

}  // namespace testserver
