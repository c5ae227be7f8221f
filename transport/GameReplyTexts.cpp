/*
 * Maps reply codes to fixed texts and request codes to time-outs in seconds. One linear search
 * serves two separate tables, so a code may have a text in one and none in the other: 60023 is
 * found only through FindAccountReplyText2. The texts are string literals, so callers must not
 * free them.
 */
#include "transport/GameReplyTexts.h"

#include <cstddef>

#include "transport/GameRequestRecords.h"

namespace {

struct CodeText {
    int32_t code;
    const char* text;
};

constexpr CodeText kReplyTexts[] = {
    {1000, "对象不存在。"},
    {1001, "对象已存在。"},
    {1010, "请求处理失败。"},
    {10000, "不支持的请求。"},
    {210008, "用户认证失败。"},
    {210010, "游戏还没有准备好,请稍候再旁观。"},
    {210020, "没有空余的旁观位置。"},
    {210060, "进入游戏失败，请重新开始。"},
    {210070, "进入游戏失败，请重新开始。"},
    {210078, "进入游戏失败，请重新开始。"},
};

constexpr CodeText kAccountReplyTexts2[] = {
    {1000, "对象不存在。"},
    {1001, "对象已存在。"},
    {1010, "请求处理失败。"},
    {1011, "无效的参数。"},
    {1020, "密码错误。"},
    {10000, "不支持的请求。"},
    {60017, "该功能暂不支持。"},
    {60019, "非常抱歉，系统正在维护中，请稍候再操作。"},
    {60021, "密码太简单，容易被盗号，请换一个密码。"},
    {60023, "与服务器连接已经断开。"},
    {60027, "请求失败，请您重新登录大厅进行身份验证。"},
    {60035, "没有许可！"},
    {60038, "密码位数不正确。"},
    {60039, "请先登录游戏大厅。"},
    {60040, "对不起，此房间已关闭，请到别的房间。"},
    {60043, "用户名位数不正确。"},
    {60050, "该房间暂时关闭，请换一个房间。"},
    {60060, "身份证号码无效，请准确输入您本人的身份证号码。"},
    {60061, "真实姓名无效，请准确输入您本人的真实姓名。"},
    {60078, "房间未开放。"},
    {60087, "服务器繁忙！"},
    {60101, "帐户已被禁用，请与管理员联系。"},
};

template <size_t N>
const char* Find(const CodeText (&table)[N], int32_t code)
{
    // The first match wins; a duplicate code placed lower in a table is never reached.
    for (const CodeText& entry : table)
        if (entry.code == code)
            return entry.text;
    // Null means the table has no text for the code, as with 210008 in the account table, so test
    // it before use.
    return nullptr;
}

}  // namespace

const char* FindReplyText(int32_t code)
{
    return Find(kReplyTexts, code);
}

const char* FindAccountReplyText2(int32_t code)
{
    return Find(kAccountReplyTexts2, code);
}

int RequestTimeoutSeconds(int32_t code)
{
    switch (code) {
    case kRequestEnterGame:
    case kRequestLowIncomeClaim:
    case kRequestLowIncomeClaim2:
    case kRequestLowIncomeConfig:
        return 30;
    case kRequestCheckVersion:
        return 15;
    case kRequestLeaveGame:
    case kRequestIsGameRunning:
        return 5;
    // Any request code without its own case gets 10 seconds, so a slower new request needs a case
    // above.
    default:
        return 10;
    }
}
