#pragma once
// What the table state calls outside itself: the application's looker-on flag,
// game clock and chat pane, and the table view's automatic-play mode.

class IGameStateHost {
public:
    virtual ~IGameStateHost() = default;
    virtual int GetLookerFlag() const = 0;
    // Non-zero while a hand runs at the table.
    virtual int IsGamePlaying() const = 0;
    // A chat-markup line for the chat pane; the sender keeps the text.
    virtual void ShowChatLine(const char* line) = 0;
    virtual void OnAutoPlayOn() = 0;
};
