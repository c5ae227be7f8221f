#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/CImageButton.h"
#include "controls/CRichTextBox.h"
#include "framework/CFacePanel.h"
#include "framework/CGameFormView.h"
#include "framework/IGameChatViewOps.h"
#include "framework/ChatLineFormatter.h"
#include "framework/ChatLineThrottle.h"
#include "platform/CComboBox.h"
#include "platform/CFont.h"

class IChatLineContext;

// The chat pane's messages. Every line of the program reaches the log through
// WM_CHAT_APPEND_LINE with a markup text that stays the sender's.
constexpr UINT WM_CHAT_ENTER_GAME = WM_USER + 33201;
constexpr UINT WM_CHAT_CLEAR_LOG = WM_USER + 33203;
constexpr UINT WM_CHAT_APPEND_LINE = WM_USER + 33205;
constexpr UINT WM_CHAT_SET_INPUT = WM_USER + 33206;
constexpr UINT WM_CHAT_FACE_CHOSEN = WM_USER + 33207;
constexpr UINT WM_CHAT_LINK_CLICKED = WM_USER + 33208;

// Sends a line to a chat pane's window; nothing without one.
void AppendChatLine(HWND chatPane, const char* line);
// Sends WM_CHAT_APPEND_LINE, WM_CHAT_SET_INPUT or WM_CHAT_LINK_CLICKED with a text
// from this thread: the pane reads only a text sent this way, since any process
// can post these messages with any value.
LRESULT SendChatText(HWND chatPane, UINT message, const char* text, LPARAM lp = 0);

// The framework's chat pane: the read-only log (a CRichTextBox bound to control 1005
// of the game's template), the input line with the history of what was sent, and
// the face button with its panel. What the user types goes to the server as 201211,
// a chosen face as 201210, at most one every two seconds; the lines of the
// notifications, the hall's records and the notices are composed by the chat line
// formatter and appended through WM_CHAT_APPEND_LINE.
class CGameChatView : public CGameFormView, public IGameChatViewOps {
public:
    static constexpr UINT kInputId = 1;
    static constexpr UINT kFaceButtonId = 2;
    static constexpr int kLogId = 1005;
    static constexpr int kChatSizeLimit = 300;
    static constexpr int kNoticeSizeLimit = 3000;
    static constexpr int kInputDropHeight = 200;
    static constexpr COLORREF kBackground = RGB(240, 255, 255);

    explicit CGameChatView(UINT templateId);
    ~CGameChatView() override;

    virtual void SendChatLine();
    virtual void SendChatLineAlt();
    virtual void SendEmoticon(int face);
    // A downloaded notice: larger sizes and links allowed while it is appended.
    virtual void ShowNotice(const char* markup);

    // The lines, each for its notification or record.
    virtual void OnLookerArrived(const PlayerRecord& record);
    virtual void OnLookerLeft(const PlayerRecord& record) override;
    virtual void OnChatReceived(const void* data, size_t size) override;
    virtual void OnChatReceivedAlt(const void* data, size_t size) override;
    virtual void OnSafeBoxNotice(const void* data, size_t size) override;
    virtual void OnRecharge(const void* data, size_t size) override;
    virtual void OnGameResult(const void* data, size_t size) override;
    virtual void OnMovedTable(const void* data, size_t size) override;
    virtual void OnCall(const void* data, size_t size) override;
    virtual void OnPlayerEntered(const PlayerRecord& record) override;
    virtual void OnPlayerLeft(const PlayerRecord& record) override;
    virtual void OnSeatList(const void* data, size_t size) override;
    virtual void OnMemberAmulet(const void* data, size_t size) override;
    virtual void OnNamesUpdate(const void* data, size_t size) override;
    virtual void OnClothingChanged(const void* data, size_t size) override;
    virtual void OnMembershipChanged(const void* data, size_t size) override;
    virtual void OnLotteryNotice(const void* data, size_t size) override;
    virtual void OnLotteryNotice2(const void* data, size_t size) override;
    virtual void OnLotteryWin(const void* data, size_t size) override;
    virtual void OnLotteryBroadcast(const void* data, size_t size) override;
    virtual void OnSystemText(const void* data, size_t size) override;

    virtual void SetMaxMarkupSize(int twips);
    virtual void SetEmoticonIcons(UINT iconId);
    virtual void SetFaceDir(const std::string& folder);
    virtual void LoadInputHistory(const std::string& file);
    virtual void EnableLinks(BOOL enable);
    virtual void ShowEmoticonButton(BOOL show);
    virtual void CreateFont();
    virtual void CreateInputCombo();
    virtual void CreateEmoticonButton();

    CRichTextBox& GetLog() { return m_log; }
    CComboBox& GetInput() { return m_input; }
    CImageButton& GetEmoticonButton() { return m_emoticonButton; }
    CFacePanel& GetFacePanel() { return m_facePanel; }

    void OnInitialUpdate() override;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    bool OnSize(UINT type, int cx, int cy) override;
    virtual void OnEnterGame();
    virtual void OnEmoticonButton();
    virtual void OnLinkClicked(const char* text, long firstChar);

    // What the lines ask of the application; null when there is none.
    virtual std::unique_ptr<IChatLineContext> MakeLineContext() const;
    // Sends a chat request (201210 or 201211), not waited for.
    virtual bool SendChatRequest(int32_t code, const std::string& text);
    // A monotonic millisecond tick.
    virtual uint64_t GetTickMs() const;
    // The application's chat line, for the lines that go out through it.
    virtual void ShowAppLine(const std::string& line);
    // A clicked link's target, through the framework's URL opener.
    virtual void OpenLink(const std::string& target, int signFlag);
    // After entering: the frame's notice download.
    virtual void StartNoticeDownload();

    void AppendLines(const ChatLines& lines);
    void ShowAppLines(const ChatLines& lines);
    // Runs a formatter when the application answers; nothing otherwise.
    template <typename Make>
    ChatLines Lines(Make make) const;

    ChatLineThrottle m_throttle;
    bool m_emoticonShown = true;
    CRichTextBox m_log;
    CComboBox m_input;
    CImageButton m_emoticonButton;
    int m_logId = kLogId;
    CFacePanel m_facePanel;
    CFont m_font;
};
