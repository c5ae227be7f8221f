#pragma once
// What the user is told about a request: the texts of the reply codes, the
// connection's own failure texts and each request code's time-out.

#include <cstdint>

// Request failures made by the connection itself.
inline constexpr char kTextNotConnected[] = "与服务器连接断开。";
inline constexpr char kTextRequestTimedOut[] = "请求处理超时。";
inline constexpr char kTextSendFailed[] = "请求发送失败。";

// Start-up requests.
inline constexpr char kTextServerBusy[] = "服务器繁忙，请稍候再试。";
inline constexpr char kTextProgramTooOld[] = "您的游戏程序太旧了,必须下载新的程序才能玩游戏。";
inline constexpr char kTextServiceUpdating[] = "服务正在更新中，请稍候再试。";
inline constexpr char kTextProgramNeedsUpdate[] = "您的游戏程序需要更新。";

// The framework's requests.
inline constexpr char kTextObjectMissing[] = "对象不存在。";
inline constexpr char kTextEnterResultPending[] = "进入游戏失败，请等待本局结果提交。";
inline constexpr char kTextLeaveKeepPlaying[] =
    "生命不息，战斗不止，请继续游戏。\r\n(如果有玩家长时间不活动，请您等待2分钟后再退出)";
inline constexpr char kFormatLeaveWaitSeconds[] = "系统已经为您分配了随机桌位，\r\n\r\n必须再等 %d 秒钟才能离开。";
inline constexpr char kTextLeaveResultPending[] = "离开游戏失败，请等待本局结果提交。";
inline constexpr char kTextRequestFailed[] = "请求处理失败。";
inline constexpr char kFormatSilverAboveRoomLimit[] = "高于房间最高银子限制【%d两】。";
inline constexpr char kFormatSilverNotAllowed[] = "系统禁止在【%s】里存放银子。";
inline constexpr char kLineChangeTableTooOften[] = " <z=qv系统通知> <c=255>您的换桌操作过于频繁，请稍等片刻!\r\n";

// The text of a reply code of the framework's requests, or null for a code
// without one (the caller's text then stays as it was).
const char* FindReplyText(int32_t code);
// The same for the account replies of the silver reward.
const char* FindAccountReplyText2(int32_t code);

// Seconds a waited request of this code may take.
int RequestTimeoutSeconds(int32_t code);
