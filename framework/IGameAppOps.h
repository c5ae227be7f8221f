#pragma once
// What the notification handler asks of the application: the player records,
// the account changes of the amount notifications, portraits, sounds, the
// waiting text, the connection and the frame. The signatures are the
// application's own.

#include <cstddef>

class HallPlayerTable;
class IGameFrameOps;

class IGameAppOps {
public:
    virtual ~IGameAppOps() = default;

    virtual HallPlayerTable& Players() = 0;
    // The frame, or null while there is none.
    virtual IGameFrameOps* GetFrameOps() = 0;

    virtual int IsGamePlaying() = 0;
    virtual void PlaySound(int soundId, int flag) = 0;
    // A null text or show 0 hides the waiting text.
    virtual void ShowWaitingText(const char* text, int show) = 0;
    virtual void CloseConnection() = 0;
    virtual void LoadPortrait(int portrait) = 0;
    virtual void LoadChairPortraits() = 0;

    // The account notifications; each checks its record and changes nothing
    // when it fails. The last two tell whether something changed.
    virtual void SetPlayerAmount(const void* data, size_t size) = 0;
    virtual void SetPlayerAmountAlt(const void* data, size_t size) = 0;
    virtual void AddPlayerScore(const void* data, size_t size) = 0;
    virtual void AfterAmountUpdate(const void* data, size_t size) = 0;
    virtual bool SetPlayerClothing(const void* data, size_t size) = 0;
    virtual bool SetPlayerMember(const void* data, size_t size) = 0;
};
