#pragma once
// The notifications that every table game shares, each mapped to a virtual
// handler that updates the application's player records and tells the panes,
// or shows a countdown box. The game derives its own handler, takes its own
// codes first and passes the rest to Dispatch. Every record is checked against
// its length, its counts and its chairs before a field of it is used; one that
// fails changes nothing and is logged. The data is only lent: no handler keeps
// a pointer into it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "transport/Message.h"

class HallPlayerTable;
class IGameAppOps;
class IGameChatViewOps;
class IGamePlayerViewOps;
class IGameTableViewOps;
class ICountdownBoxOps;

// What became of one socket event.
enum class ServerEventRoute {
    kDropped,        // an older connection's, or no record
    kDisconnected,   // the connection closed or failed: the frame's lost-connection path
    kDispatched,     // given to Dispatch
};

class CGameNotifyHandler {
public:
    CGameNotifyHandler(IGameAppOps& app, ICountdownBoxOps& boxes);
    virtual ~CGameNotifyHandler();
    CGameNotifyHandler(const CGameNotifyHandler&) = delete;
    CGameNotifyHandler& operator=(const CGameNotifyHandler&) = delete;

    // The code selects the handler; any other code is ignored. True when a
    // handler took it.
    virtual bool Dispatch(int32_t code, const void* data, size_t size);
    virtual void OnScoresUpdate(const void* data, size_t size);
    virtual void OnTableOver(const void* data, size_t size);
    virtual void OnChat(const void* data, size_t size);
    virtual void OnChatAlt(const void* data, size_t size);
    virtual void OnCall(const void* data, size_t size);
    virtual void OnHallNotice(const void* data, size_t size);
    virtual void OnLookerLeft(const void* data, size_t size);
    virtual void OnSilverTooLow(const void* data, size_t size);
    virtual void OnScoreTooLow(const void* data, size_t size);
    virtual void OnScoreTooHigh(const void* data, size_t size);
    virtual void OnPlayerRoundLimit(const void* data, size_t size);
    virtual void OnTableRoundLimit(const void* data, size_t size);
    virtual void OnOutsideOpenHours(const void* data, size_t size);
    virtual void OnServerMessage(const void* data, size_t size);
    virtual void OnResultLink(const void* data, size_t size);
    virtual void OnSafeBoxNotice(const void* data, size_t size);
    virtual void OnMovedTable(const void* data, size_t size);
    virtual void OnMemberAmulet(const void* data, size_t size);
    virtual void OnNamesUpdate(const void* data, size_t size);
    virtual void OnRecharge(const void* data, size_t size);
    virtual void OnAmountUpdate(const void* data, size_t size);
    virtual void OnGameResult(const void* data, size_t size);
    virtual void On2DCodeText(const void* data, size_t size);
    virtual void OnClothingChanged(const void* data, size_t size);
    virtual void OnMembershipChanged(const void* data, size_t size);
    virtual void OnLotteryNotice(const void* data, size_t size);
    virtual void OnLotteryNotice2(const void* data, size_t size);
    virtual void OnLotteryWin(const void* data, size_t size);
    virtual void OnLotteryBroadcast(const void* data, size_t size);
    virtual void OnSystemText(const void* data, size_t size);
    virtual void OnPlayerEntered(const void* data, size_t size);
    virtual void OnPlayerLeft(const void* data, size_t size);
    virtual void OnSeatList(const void* data, size_t size);
    // The bytes after a seat list's entries, for the game; empty here.
    virtual void OnSeatsAssigned(const void* tail, size_t size);

    // The frame's handling of WM_SERVER_NOTIFY: an event of the current
    // connection is a lost connection (codes 1 and 2) or goes to Dispatch;
    // older connections' events are dropped. The context, the record and its
    // data are freed here, after the dispatch, whatever the route.
    ServerEventRoute HandleServerEvent(MessageContextPtr context, MessageRecordPtr record, int32_t currentToken);

protected:
    IGameAppOps& App() { return m_app; }
    ICountdownBoxOps& Boxes() { return m_boxes; }
    HallPlayerTable& Players();
    // The frame's panes; null without a frame or without that pane.
    IGameTableViewOps* TableView();
    IGameChatViewOps* ChatView();
    IGamePlayerViewOps* PlayerView();
    // A modeless box with OK and Cancel, type 65.
    void ShowNoticeBox(const std::string& text, int seconds, int extraHeight = 0);

private:
    void ShowUserBox(const void* data, size_t size, int32_t code, const char* format);

    IGameAppOps& m_app;
    ICountdownBoxOps& m_boxes;
};
