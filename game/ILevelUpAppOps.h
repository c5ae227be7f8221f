#pragma once
// What the game's notification handler asks of the game's application beyond
// the framework's: its sounds and chat lines, the watch option, the main window
// and the game's panes.

class ILevelUpFrameOps;

class ILevelUpAppOps {
public:
    virtual ~ILevelUpAppOps() = default;

    // A wave resource, unless the user silenced the game.
    virtual void PlaySound(int soundId) = 0;
    // A chat-markup line for the chat pane; the sender keeps the text.
    virtual void ShowChatLine(const char* line) = 0;
    // The user refuses requests to watch the hand without being asked.
    virtual bool IsRejectingWatchRequests() const = 0;
    virtual void BringMainWindowToFront() = 0;
    // The main window's panes; null while there is no main window.
    virtual ILevelUpFrameOps* GetGameFrame() = 0;
};
