// Every sound the game and the framework play is a "sound" resource of the
// program: a well-formed mono 16-bit PCM WAVE file. Playing them where there is
// no sound device (as in the tests) fails quietly.

#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/CGamePlayerView.h"
#include "framework/NotifyRecords.h"
#include "framework/SoundResource.h"
#include "game/CPlayerView.h"
#include "game/CardAreaHost.h"
#include "game/TableViewClock.h"

namespace {

// The resource number to look up, and a text that names the sound in a failure message.
struct Played {
    int id;
    const char* what;
};

// The numbers the code plays; those its sources keep to themselves are spelt out.
std::vector<Played> PlayedSounds()
{
    std::vector<Played> list = {
        {CardAreaSound::kDealt, "card dealt"},
        {CardAreaSound::kSingleCall, "single call, card played"},
        {CardAreaSound::kCallPossible, "call possible"},
        {CardAreaSound::kPairCall, "pair call"},
        {2005, "play corrected, hand shown"},
        {2006, "own lead"},
        {CardAreaSound::kFlight, "card flight"},
        {2008, "bottom to the banker"},
        {CardAreaSound::kBottomLaidOut, "bottom laid out, watched hand"},
        {2010, "hand result"},
        {2011, "trick over"},
        {2012, "exchange pass"},
        {kQuitWarnSound, "force-quit countdown"},
        {CardAreaSound::kPeek, "click"},
        {kSoundCalled, "called"},
        {CGamePlayerView::kCallSound, "calling a player"},
        {29014, "countdown box"},
        {CPlayerView::kQuitRequestSound, "request"},
    };
    // The seat clock has seven sounds in a row, kClockSoundBase + 0 to + 6, and a gap in the
    // numbering fails the resource test.
    for (int seconds = 0; seconds <= 6; ++seconds)
        list.push_back({kClockSoundBase + seconds, "seat clock"});
    return list;
}

// Little-endian reads from bytes of any alignment: 10 27 00 00 gives 10000. The top byte is cast
// first because a value from 0x80 up, shifted by 24 as an int, would run into the sign bit.
uint32_t Read32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint32_t Read16(const uint8_t* p) { return p[0] | (p[1] << 8); }

// What ParseWave found. The zero defaults and the two flags tell a missing chunk from one that was
// read.
struct Wave {
    uint32_t format = 0, channels = 0, rate = 0, byteRate = 0, align = 0, bits = 0;
    uint32_t dataBytes = 0;
    bool hasFormat = false, hasData = false;
};

// Walks the RIFF chunks inside the resource's bytes; an empty string when well formed.
std::string ParseWave(const uint8_t* bytes, uint32_t size, Wave& wave)
{
    // The size test comes first, so the comparisons cannot read past a resource shorter than the
    // 12-byte header.
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return "no RIFF WAVE header";
    const uint32_t riffEnd = Read32(bytes + 4);
    // The RIFF size leaves out its own first 8 bytes: a 1000-byte resource may state 992 at most.
    // The subtraction cannot wrap, as size is at least 12 here.
    if (riffEnd > size - 8)
        return "RIFF size past the resource";
    uint32_t at = 12;
    const uint32_t end = riffEnd + 8;
    while (at + 8 <= end) {
        const uint32_t chunk = Read32(bytes + at + 4);
        // The loop condition guarantees 8 bytes for the chunk header, so this difference does not
        // wrap. Adding chunk to at instead could overflow with a huge stated size.
        if (chunk > end - at - 8)
            return "chunk past the RIFF size";
        const uint8_t* body = bytes + at + 8;
        if (std::memcmp(bytes + at, "fmt ", 4) == 0) {
            // The six fields read below take 16 bytes. A longer format chunk is accepted and its
            // rest skipped.
            if (chunk < 16)
                return "short format chunk";
            wave.format = Read16(body);
            wave.channels = Read16(body + 2);
            wave.rate = Read32(body + 4);
            wave.byteRate = Read32(body + 8);
            wave.align = Read16(body + 12);
            wave.bits = Read16(body + 14);
            wave.hasFormat = true;
        } else if (std::memcmp(bytes + at, "data", 4) == 0) {
            if (!wave.hasFormat)
                return "data before format";
            wave.dataBytes = chunk;
            wave.hasData = true;
        }
        // Odd chunks are followed by a pad byte that their size does not count. A 5-byte chunk at
        // 12 puts the next one at 12 + 8 + 5 + 1 = 26. Chunks of other names are stepped over the
        // same way.
        at += 8 + chunk + (chunk & 1);
    }
    return wave.hasData ? "" : "no data chunk";
}

TEST(SoundResourceTest, EveryPlayedSoundIsAWaveResource)
{
    // A null name means the running executable, so the sound resources have to be linked into the
    // test program itself.
    HMODULE module = GetModuleHandleA(nullptr);
    for (const Played& played : PlayedSounds()) {
        SCOPED_TRACE(std::to_string(played.id) + " " + played.what);
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(played.id), "sound");
        // A missing sound ends the whole test here, and the sounds after it in the list are not
        // looked at.
        ASSERT_NE(found, nullptr);
        const DWORD size = SizeofResource(module, found);
        HGLOBAL loaded = LoadResource(module, found);
        // The locked pointer refers to the loaded module's own memory, so there is nothing to
        // free.
        const auto* bytes = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
        ASSERT_NE(bytes, nullptr);
        Wave wave;
        ASSERT_EQ(ParseWave(bytes, size, wave), "");
        EXPECT_EQ(wave.format, 1u);  // PCM
        EXPECT_EQ(wave.channels, 1u);
        EXPECT_EQ(wave.bits, 16u);
        EXPECT_GE(wave.rate, 8000u);
        EXPECT_LE(wave.rate, 48000u);
        // One channel of 16 bits makes 2 bytes a sample, and the byte rate follows: 22050 samples
        // a second need 44100 bytes.
        EXPECT_EQ(wave.align, 2u);
        EXPECT_EQ(wave.byteRate, wave.rate * 2);
        EXPECT_EQ(wave.dataBytes % 2, 0u);
        // Short sounds: 50 to 600 ms.
        const double ms = 1000.0 * wave.dataBytes / 2 / wave.rate;
        // Two bytes a sample: 4410 bytes at 22050 Hz are 100 ms. The extra 0.1 ms at both ends
        // allows for lengths that do not fall on a whole sample.
        EXPECT_GE(ms, 49.9);
        EXPECT_LE(ms, 600.1);
    }
}

TEST(SoundResourceTest, PlayingWithoutASoundDeviceIsHarmless)
{
    // The result depends on the machine's sound device; the call must return.
    for (const Played& played : PlayedSounds())
        PlaySoundResource(played.id);
    // A null name stops whatever is still playing.
    PlaySoundA(nullptr, nullptr, 0);
    // This result does not depend on the device, because the lookup already fails.
    EXPECT_FALSE(PlaySoundResource(1)) << "no such resource";
}

}  // namespace
