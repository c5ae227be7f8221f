/*
 * Checks the enciphered records that the hall's window sends as copy-data messages.
 * CHallCopyDataCipher pads a record with zeros to whole 16-byte blocks and does nothing until it
 * has been given a key. OpenHallCopyData checks window, receiver, kind and length and hands out
 * the deciphered bytes, padding included. HallRecordFrom copies such bytes into a record, and
 * TerminatePlayerTexts ends the record's texts inside their fields. Apart from the known-answer
 * test, the keys are random, so those tests compare results with each other and not with fixed
 * cipher bytes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "framework/HallCopyData.h"

namespace {

constexpr int32_t kHall = 0x00010234;

// A key of the test's own.
void SetRandomKey(CHallCopyDataCipher& cipher)
{
    std::random_device random;
    uint8_t key[kHallKeyBytes];
    for (uint8_t& b : key)
        b = uint8_t(random());
    // A failed ASSERT leaves just this helper. The calling test would go on with a cipher that has
    // no key.
    ASSERT_TRUE(cipher.SetKey(key));
}

// The step of 7 is odd, so no value repeats within 256 bytes and a swapped or shifted block shows
// up. Bytes(3, 1) is 1, 8, 15.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(seed + i * 7);
    return bytes;
}

}  // namespace

TEST(HallCipher, IsAes128EcbOfTheProjectsCipher)
{
    // The FIPS-197 example block.
    uint8_t key[kHallKeyBytes];
    uint8_t plain[16];
    for (int i = 0; i < 16; ++i) {
        key[i] = uint8_t(i);
        plain[i] = uint8_t(i * 0x11);
    }
    // A known answer is needed because a wrong cipher that undoes itself would still pass the
    // round trip below.
    const uint8_t expected[16] = {0x69, 0xc4, 0xe0, 0xd8, 0x6a, 0x7b, 0x04, 0x30,
                                  0xd8, 0xcd, 0xb7, 0x80, 0x70, 0xb4, 0xc5, 0x5a};
    CHallCopyDataCipher cipher;
    ASSERT_TRUE(cipher.SetKey(key));
    uint8_t twoBlocks[32];
    // The same block twice: a mode that chains blocks would give a different second half.
    std::memcpy(twoBlocks, plain, 16);
    std::memcpy(twoBlocks + 16, plain, 16);
    uint8_t out[32];
    ASSERT_TRUE(cipher.EncipherCopyData(32, twoBlocks, out));
    EXPECT_EQ(0, std::memcmp(out, expected, 16));
    EXPECT_EQ(0, std::memcmp(out + 16, expected, 16)) << "each block alone: ECB";
}

TEST(HallCipher, RoundTripPadsWithZerosToWholeBlocks)
{
    CHallCopyDataCipher cipher;
    SetRandomKey(cipher);
    // Sizes on both sides of a block edge: 1 and 15 grow to 16, 16 stays, 17 grows to 32 and 981
    // to 992.
    for (size_t size : {size_t(1), size_t(15), size_t(16), size_t(17), sizeof(HallSignAnswer), sizeof(PlayerRecord),
                        size_t(981)}) {
        SCOPED_TRACE(size);
        const std::vector<uint8_t> record = Bytes(size, uint8_t(size));
        const std::vector<uint8_t> payload = cipher.EncipherRecord(record.data(), record.size());
        ASSERT_EQ(payload.size(), HallPayloadLength(size));
        ASSERT_EQ(payload.size() % 16, 0u);
        // A record of whole blocks gets no extra block. The payload therefore does not tell the
        // record's true length, and the receiver has to know it from the kind.
        EXPECT_LT(payload.size() - size, 16u);
        std::vector<uint8_t> plain(payload.size());
        ASSERT_TRUE(cipher.DecipherCopyData(payload.size(), payload.data(), plain.data()));
        EXPECT_TRUE(std::equal(record.begin(), record.end(), plain.begin()));
        for (size_t i = size; i < plain.size(); ++i)
            EXPECT_EQ(plain[i], 0) << "padding byte " << i;
    }
}

TEST(HallCipher, WithoutAKeyNothingIsDoneAndAPartBlockIsNotDeciphered)
{
    CHallCopyDataCipher none;
    uint8_t in[32] = {}, out[32] = {};
    EXPECT_FALSE(none.HasKey());
    EXPECT_FALSE(none.EncipherCopyData(16, in, out));
    EXPECT_FALSE(none.DecipherCopyData(16, in, out));
    // EncipherRecord has no bool to return, so an empty vector is its sign of failure.
    EXPECT_TRUE(none.EncipherRecord(in, 16).empty());
    CHallCopyDataCipher cipher;
    SetRandomKey(cipher);
    // 20 bytes are one block and a part. The call is refused as a whole and does not decipher the
    // first 16.
    EXPECT_FALSE(cipher.DecipherCopyData(20, in, out));
}

TEST(HallCipher, KeyFileIsReadLikeTheTransportKey)
{
    const std::string good = testing::TempDir() + "hallmsg-good.key";
    const std::string bad = testing::TempDir() + "hallmsg-bad.key";
    std::random_device random;
    uint8_t key[kHallKeyBytes];
    char hex[2 * kHallKeyBytes + 1];
    for (size_t i = 0; i < kHallKeyBytes; ++i) {
        key[i] = uint8_t(random());
        // Writes two digits and a terminator, which the next pair overwrites. The last one lands
        // in the extra byte at the end of hex.
        std::snprintf(hex + 2 * i, 3, "%02x", key[i]);
    }
    std::FILE* file = std::fopen(good.c_str(), "wb");
    ASSERT_TRUE(file);
    // The line ending after the digits must not spoil the key.
    std::fprintf(file, "%s\r\n", hex);
    std::fclose(file);
    file = std::fopen(bad.c_str(), "wb");
    ASSERT_TRUE(file);
    // One digit short of the 32 that a whole key takes.
    std::fprintf(file, "%.31s\n", hex);
    std::fclose(file);

    CHallCopyDataCipher fromFile, direct;
    ASSERT_TRUE(fromFile.LoadKeyFile(good.c_str()));
    ASSERT_TRUE(direct.SetKey(key));
    const std::vector<uint8_t> record = Bytes(40, 3);
    // The keys are compared through their output: ECB gives the same bytes for the same key and
    // record.
    EXPECT_EQ(fromFile.EncipherRecord(record.data(), record.size()), direct.EncipherRecord(record.data(), record.size()));

    CHallCopyDataCipher refused;
    EXPECT_FALSE(refused.LoadKeyFile(bad.c_str()));
    // A refused file must not leave a partly read key behind.
    EXPECT_FALSE(refused.HasKey());
    EXPECT_FALSE(refused.LoadKeyFile((testing::TempDir() + "hallmsg-missing.key").c_str()));
    std::remove(good.c_str());
    std::remove(bad.c_str());
}

TEST(HallCopyData, EachKindOfTheHallIsTakenWholeFromTheHallsWindow)
{
    CHallCopyDataCipher cipher;
    SetRandomKey(cipher);
    struct Case {
        HallCopyDataReceiver receiver;
        uint32_t kind;
        size_t size;
    };
    // Sizes are those of whole records, so the length check is met at its lower end. The sign
    // answer belongs to the waiting dialog and the other kinds to the frame.
    const Case cases[] = {
        {HallCopyDataReceiver::kFrame, kHallCopyDataEnterData, EnterDataSize(1, 0, 0)},
        {HallCopyDataReceiver::kFrame, kHallCopyDataLookerArrived, sizeof(PlayerRecord)},
        {HallCopyDataReceiver::kFrame, kHallCopyDataQuitNotice, sizeof(HallQuitNotice)},
        {HallCopyDataReceiver::kFrame, kHallCopyDataPlayerDetails, sizeof(PlayerRecord)},
        {HallCopyDataReceiver::kFrame, kHallCopyDataGameData, 40},
        {HallCopyDataReceiver::kWaitingDialog, kHallCopyDataSignAnswer, sizeof(HallSignAnswer)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::vector<uint8_t> record = Bytes(c.size, uint8_t(c.kind));
        const std::vector<uint8_t> payload = cipher.EncipherRecord(record.data(), record.size());
        std::vector<uint8_t> plain;
        ASSERT_EQ(OpenHallCopyData(cipher, c.receiver, uint64_t(kHall), kHall, c.kind, payload.data(),
                                   payload.size(), plain),
                  HallCopyDataCheck::kAccepted);
        // The padding is handed out too: 40 bytes of game data come back as 48. Hence the next
        // check compares the record's part alone.
        ASSERT_EQ(plain.size(), payload.size());
        EXPECT_TRUE(std::equal(record.begin(), record.end(), plain.begin()));
    }
}

TEST(HallCopyData, EveryUnfitPayloadIsRefusedAndLeavesNothing)
{
    CHallCopyDataCipher cipher;
    SetRandomKey(cipher);
    const CHallCopyDataCipher none;
    // One buffer serves all cases and just the stated length varies. Its bytes are not real cipher
    // text, which does not matter, since the refusals rest on the other arguments.
    const std::vector<uint8_t> big = Bytes(kHallMaxCopyData + 16, 1);
    struct Case {
        const char* what;
        HallCopyDataReceiver receiver;
        uint64_t sender;
        int32_t hall;
        uint32_t kind;
        size_t length;
        bool keyed;
        HallCopyDataCheck expected;
    };
    const auto frame = HallCopyDataReceiver::kFrame;
    const auto dialog = HallCopyDataReceiver::kWaitingDialog;
    // The too-short lengths are whole blocks, such as 304 = 19 * 16, so it is the record size that
    // fails them and not the block check. In the case without a hall window the sender equals the
    // hall, both 0, so a missing hall has to be noticed before the two are compared.
    const Case cases[] = {
        {"another window", frame, uint64_t(kHall + 4), kHall, kHallCopyDataQuitNotice, 16, true,
         HallCopyDataCheck::kWrongSender},
        {"no sender", frame, 0, kHall, kHallCopyDataQuitNotice, 16, true, HallCopyDataCheck::kWrongSender},
        {"high bits of another window", frame, (uint64_t(1) << 32) | uint32_t(kHall), kHall,
         kHallCopyDataQuitNotice, 16, true, HallCopyDataCheck::kWrongSender},
        {"no hall window", frame, 0, 0, kHallCopyDataQuitNotice, 16, true, HallCopyDataCheck::kNoHall},
        {"not whole blocks", frame, uint64_t(kHall), kHall, kHallCopyDataLookerArrived, 321, true,
         HallCopyDataCheck::kNotBlocks},
        {"quit notice one byte short", frame, uint64_t(kHall), kHall, kHallCopyDataQuitNotice, 15, true,
         HallCopyDataCheck::kNotBlocks},
        {"short player record", frame, uint64_t(kHall), kHall, kHallCopyDataLookerArrived, 304, true,
         HallCopyDataCheck::kTooShort},
        {"short details", frame, uint64_t(kHall), kHall, kHallCopyDataPlayerDetails, 16, true,
         HallCopyDataCheck::kTooShort},
        {"short enter data", frame, uint64_t(kHall), kHall, kHallCopyDataEnterData, 976, true,
         HallCopyDataCheck::kTooShort},
        {"short sign answer", dialog, uint64_t(kHall), kHall, kHallCopyDataSignAnswer, 256, true,
         HallCopyDataCheck::kTooShort},
        {"empty game data", frame, uint64_t(kHall), kHall, kHallCopyDataGameData, 0, true,
         HallCopyDataCheck::kNoData},
        {"too long", frame, uint64_t(kHall), kHall, kHallCopyDataEnterData, big.size(), true,
         HallCopyDataCheck::kTooLong},
        {"no key", frame, uint64_t(kHall), kHall, kHallCopyDataQuitNotice, 16, false, HallCopyDataCheck::kNoKey},
        {"the client's own status kind", frame, uint64_t(kHall), kHall, kHallCopyDataStatus, 192, true,
         HallCopyDataCheck::kOtherKind},
        {"a sign answer at the frame", frame, uint64_t(kHall), kHall, kHallCopyDataSignAnswer, 272, true,
         HallCopyDataCheck::kOtherKind},
        {"enter data at the waiting dialog", dialog, uint64_t(kHall), kHall, kHallCopyDataEnterData, 992, true,
         HallCopyDataCheck::kOtherKind},
        {"room change", frame, uint64_t(kHall), kHall, 15, 160, true, HallCopyDataCheck::kOtherKind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand, so that the test sees a refusal empty the output and not merely leave
        // it alone.
        std::vector<uint8_t> plain = {1, 2, 3};
        EXPECT_EQ(OpenHallCopyData(c.keyed ? cipher : none, c.receiver, c.sender, c.hall, c.kind, big.data(),
                                   c.length, plain),
                  c.expected);
        EXPECT_TRUE(plain.empty());
    }
    std::vector<uint8_t> plain;
    // A null pointer counts as no data even though the length and everything else would fit.
    EXPECT_EQ(OpenHallCopyData(cipher, HallCopyDataReceiver::kFrame, uint64_t(kHall), kHall, kHallCopyDataQuitNotice,
                               nullptr, 16, plain),
              HallCopyDataCheck::kNoData);
}

TEST(HallCopyData, SenderIsTheHallsHandleWithOrWithoutSignExtension)
{
    // A handle with its top bit set turns negative as an int32_t and may come back widened to 64
    // bits with ones or with zeros above. Both forms name the same window.
    const int32_t negative = int32_t(0x80001234u);
    EXPECT_TRUE(IsHallSender(0xFFFFFFFF80001234ull, negative));
    EXPECT_TRUE(IsHallSender(0x80001234ull, negative));
    // Forgiving the upper half must not go as far as ignoring bit 31.
    EXPECT_FALSE(IsHallSender(0x80001234ull, 0x1234));
    // Two zeros are equal but name no window, so they do not count as a match.
    EXPECT_FALSE(IsHallSender(0, 0));
}

TEST(HallCopyData, DetailsRecordIsCopiedIntoAZeroedWholeRecord)
{
    std::vector<uint8_t> shortPlain(100, 0xAB);
    const PlayerRecord fromShort = HallRecordFrom<PlayerRecord>(shortPlain);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&fromShort);
    // The 100 given bytes come first and the rest must be zero, not leftover memory.
    for (size_t i = 0; i < sizeof(PlayerRecord); ++i)
        ASSERT_EQ(bytes[i], i < 100 ? 0xAB : 0) << i;
    const PlayerRecord fromNothing = HallRecordFrom<PlayerRecord>({});
    EXPECT_EQ(fromNothing.userId, 0);
}

TEST(HallCopyData, PlayerTextsEndInsideTheirFieldsOnACharacterBoundary)
{
    PlayerRecord record{};
    std::memset(record.name, 'a', sizeof(record.name));
    // A double-byte character whose trail byte would be the field's last byte.
    record.name[29] = char(0xB0);
    record.name[30] = char(0xA1);
    record.name[31] = char(0xB0);
    std::memset(record.secondName, 'b', sizeof(record.secondName));
    std::strcpy(record.levelTitle, "kept");
    TerminatePlayerTexts(record);
    // The lone lead byte at 31 gives way to the terminator, while the pair at 29 and 30 is
    // complete and stays: 29 + 2 = 31 bytes.
    EXPECT_EQ(std::string(record.name), std::string(29, 'a') + "\xB0\xA1");
    // A field filled to its last byte loses one character to the terminator.
    EXPECT_EQ(std::string(record.secondName), std::string(15, 'b'));
    // A text that already ends inside its field is left unchanged.
    EXPECT_STREQ(record.levelTitle, "kept");
}
