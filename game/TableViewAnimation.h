#pragma once
// The short animations of tractors and throws: which frame set a play shows,
// the frame files of the sets, the queue of waiting animations and the running
// one's frames. Platform-neutral; the view draws the frames on timer 65.

#include <optional>
#include <string>

#include "controls/ControlGeometry.h"

struct AnimationEntry {
    int frames = 0;
    int set = 0;
};

namespace AnimationSet {
constexpr int kTractor = 0;
constexpr int kTractorMirrored = 1;
constexpr int kThrow = 2;
constexpr int kThrowMirrored = 3;
constexpr int kSets = 5;
constexpr int kMaxFrames = 100;
constexpr int kRightPosition = 2;
}  // namespace AnimationSet

// The frame count of a set (0 for a set without frames or outside the sets).
int AnimationFrameCount(int set);
bool IsMirroredSet(int set);
// The file of frame f (1 .. count - 1) of a set below the skin folder; empty otherwise.
std::string AnimationFrameFile(const std::string& skinFolder, int set, int frame);

// The animation of a play of that card type from a screen position: a tractor
// always, a throw only when it leads its trick; mirrored from the right-hand seat.
std::optional<AnimationEntry> AnimationForPlay(int cardType, bool leadsTrick, int position);
// The played cards' type through the client's rules made with the room's
// option word (0 for no cards or a bad list).
int ClassifyPlayedCards(const int* cards, int count, int trumpSuit, int level, int roomOptions);

// Left = width / 4, top = height / 3, the size of the first frame.
IntRect AnimationRect(int clientWidth, int clientHeight, int frameWidth, int frameHeight);

// The waiting animations and the running one. Equal indexes mean empty, so at
// most kSlots - 1 wait; a further entry is refused and the waiting ones kept.
class AnimationQueue {
public:
    static constexpr int kSlots = 10;
    enum class Step { Frame, NextEntry, Stopped };

    // False when the queue is full or the entry has no frames.
    bool Push(const AnimationEntry& entry);
    int Waiting() const { return (m_write - m_read + kSlots) % kSlots; }
    // Takes the next entry when none runs; true when one starts (timer 65 is armed).
    bool StartIfIdle();
    // One tick of timer 65.
    Step Tick();
    bool IsRunning() const { return m_running; }
    int Set() const { return m_set; }
    int Frame() const { return m_frame; }
    int Frames() const { return m_frames; }
    void Clear();

private:
    bool TakeNext();

    AnimationEntry m_ring[kSlots]{};
    int m_write = 0;
    int m_read = 0;
    bool m_running = false;
    int m_set = 0;
    int m_frames = 0;
    int m_frame = 0;
};
