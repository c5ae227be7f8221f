/*
 * Decides which animation a play gets, names its picture files and steps through the waiting
 * animations. A card type, such as ClassifyPlayedCards answers, goes into AnimationForPlay; the
 * entry is pushed to the queue, StartIfIdle begins it and Tick advances it until nothing waits.
 * The queue holds numbers only and does no drawing or timing itself.
 */
#include "game/TableViewAnimation.h"

#include <cstdio>

#include "game/CClientRules.h"
#include "rules/CardCodes.h"
#include "rules/TrumpGameLogic.h"

int AnimationFrameCount(int set)
{
    switch (set) {
    case AnimationSet::kTractor:
    case AnimationSet::kTractorMirrored: return 52;
    case AnimationSet::kThrow:
    case AnimationSet::kThrowMirrored: return 35;
    default: return 0;
    }
}

bool IsMirroredSet(int set) { return set == AnimationSet::kTractorMirrored || set == AnimationSet::kThrowMirrored; }

std::string AnimationFrameFile(const std::string& skinFolder, int set, int frame)
{
    const int frames = AnimationFrameCount(set);
    // Also refuses sets without frames, since any frame is at or above a count of 0. The last file
    // of a tractor is thus 51.
    if (frame < 1 || frame >= frames) return {};
    // Mirrored sets use the same files as the plain ones: set 2 or 3 with frame 7 gives
    // "\sp\shuai0007.png".
    const char* prefix = set <= AnimationSet::kTractorMirrored ? "\\tlj\\tlj" : "\\sp\\shuai";
    char name[32];
    std::snprintf(name, sizeof name, "%s%04d.png", prefix, frame);
    return skinFolder + name;
}

std::optional<AnimationEntry> AnimationForPlay(int cardType, bool leadsTrick, int position)
{
    const bool right = position == AnimationSet::kRightPosition;
    if (cardType == CardType::kPairTractor || cardType == CardType::kTripleTractor)
        return AnimationEntry{52, right ? AnimationSet::kTractorMirrored : AnimationSet::kTractor};
    if (cardType == CardType::kThrow && leadsTrick)
        return AnimationEntry{35, right ? AnimationSet::kThrowMirrored : AnimationSet::kThrow};
    return std::nullopt;
}

int ClassifyPlayedCards(const int* cards, int count, int trumpSuit, int level, int roomOptions)
{
    if (!cards || count <= 0 || count > kPlayListSize) return 0;
    int list[kPlayListSize + 1];
    for (int i = 0; i < count; ++i) {
        if (cards[i] < 0 || cards[i] >= kCardCodeCount) return 0;
        list[i] = cards[i];
    }
    // The array has one place more than the longest play, so even a full list ends with kNoCard.
    for (int i = count; i <= kPlayListSize; ++i) list[i] = kNoCard;
    CClientRules rules(roomOptions);
    return rules.ClassifyCards(list, count, trumpSuit, level);
}

IntRect AnimationRect(int clientWidth, int clientHeight, int frameWidth, int frameHeight)
{
    IntRect r;
    r.left = clientWidth / 4;
    r.top = clientHeight / 3;
    r.right = r.left + (frameWidth > 0 ? frameWidth : 0);
    r.bottom = r.top + (frameHeight > 0 ? frameHeight : 0);
    return r;
}

bool AnimationQueue::Push(const AnimationEntry& entry)
{
    if (entry.frames <= 0 || entry.set < 0 || entry.set >= AnimationSet::kSets) return false;
    const int next = (m_write + 1) % kSlots;
    // One slot stays free to tell full from empty: with read at 0 and write at 9, next is 0 and
    // the entry is refused.
    if (next == m_read) return false;
    m_ring[m_write] = entry;
    m_write = next;
    return true;
}

bool AnimationQueue::TakeNext()
{
    if (m_read == m_write) return false;
    m_set = m_ring[m_read].set;
    m_frames = m_ring[m_read].frames;
    m_frame = 1;
    m_read = (m_read + 1) % kSlots;
    return true;
}

bool AnimationQueue::StartIfIdle()
{
    if (m_running) return false;
    m_running = TakeNext();
    return m_running;
}

AnimationQueue::Step AnimationQueue::Tick()
{
    if (!m_running) return Step::Stopped;
    if (m_frame < m_frames) {
        ++m_frame;
        return Step::Frame;
    }
    // The next entry starts within the same tick, so the queue keeps running between two
    // animations.
    if (TakeNext()) return Step::NextEntry;
    m_running = false;
    return Step::Stopped;
}

void AnimationQueue::Clear()
{
    // Equal indexes are enough to empty the ring; old entries stay in it but are overwritten
    // before they can be read.
    m_write = m_read = 0;
    m_running = false;
    m_set = m_frames = m_frame = 0;
}
