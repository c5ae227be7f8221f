/*
 * Opens the records the hall sends to the client and enciphers records into the same block format.
 * OpenHallCopyData is the entry for an incoming record: it asks HallCopyDataMinimum whether the
 * receiver takes the kind, compares the sender through IsHallSender, checks the length, and only
 * then deciphers. The plain bytes can then be copied into a record with HallRecordFrom, and
 * TerminatePlayerTexts ends the texts of a player record. The cipher object needs a key from
 * SetKey or LoadKeyFile first; without one, enciphering and deciphering return false.
 */
#include "framework/HallCopyData.h"

#include "framework/HallLaunchLine.h"
#include "transport/TransportKey.h"

// LoadKeyFile hands a buffer of kHallKeyBytes to the transport key reader, so the two sizes have
// to agree.
static_assert(kHallKeyBytes == kTransportKeyBytes, "the hall key is read like the transport key");

namespace {

// The volatile pointer keeps the compiler from dropping writes to a buffer that is not read again.
void Wipe(volatile uint8_t* p, size_t n)
{
    while (n--)
        *p++ = 0;
}

// Ends a text field inside itself without splitting a double-byte character.
template <size_t N>
void EndText(char (&field)[N])
{
    size_t n = 0;
    while (n < N && field[n] != 0)
        ++n;
    if (n < N)
        return;
    // Only a field without any zero gets here. Limiting the text to N - 1 bytes leaves room for
    // the ending: a 16-byte field full of double-byte characters keeps 7 of them (14 bytes), and
    // the last two bytes become zero.
    const size_t kept = ShownTextLength(field, N - 1);
    for (size_t i = kept; i < N; ++i)
        field[i] = 0;
}

}  // namespace

bool CHallCopyDataCipher::SetKey(const uint8_t key[kHallKeyBytes])
{
    return key && m_aes.SetKey(key, int32_t(kHallKeyBytes * 8));
}

bool CHallCopyDataCipher::LoadKeyFile(const char* path)
{
    uint8_t key[kHallKeyBytes];
    const bool ok = LoadTransportKeyFile(path, key) && SetKey(key);
    // The local copy of the key is cleared whether or not loading succeeded.
    Wipe(key, sizeof(key));
    return ok;
}

bool CHallCopyDataCipher::EncipherCopyData(size_t length, const void* in, void* out) const
{
    if (!HasKey() || (length > 0 && (!in || !out)))
        return false;
    const uint8_t* from = static_cast<const uint8_t*>(in);
    uint8_t* to = static_cast<uint8_t*>(out);
    // For a length of 35, whole is 32: two blocks are enciphered straight from the input, and the
    // remaining 3 bytes go through a padded block. The output is then 48 bytes, so out must be
    // larger than length.
    const size_t whole = length - length % CAesCipher::kBlockSize;
    for (size_t i = 0; i < whole; i += CAesCipher::kBlockSize)
        m_aes.EncryptBlock(from + i, to + i);
    if (whole < length) {
        // The zeroed local block supplies the padding and keeps the cipher from reading past the
        // end of in.
        uint8_t last[CAesCipher::kBlockSize] = {};
        std::memcpy(last, from + whole, length - whole);
        m_aes.EncryptBlock(last, to + whole);
        Wipe(last, sizeof(last));
    }
    return true;
}

bool CHallCopyDataCipher::DecipherCopyData(size_t length, const void* in, void* out) const
{
    if (!HasKey() || length % CAesCipher::kBlockSize != 0 || (length > 0 && (!in || !out)))
        return false;
    const uint8_t* from = static_cast<const uint8_t*>(in);
    uint8_t* to = static_cast<uint8_t*>(out);
    for (size_t i = 0; i < length; i += CAesCipher::kBlockSize)
        m_aes.DecryptBlock(from + i, to + i);
    return true;
}

std::vector<uint8_t> CHallCopyDataCipher::EncipherRecord(const void* record, size_t size) const
{
    std::vector<uint8_t> payload(HallPayloadLength(size));
    // An empty vector means failure, but a record of size 0 gives one as well.
    if (!EncipherCopyData(size, record, payload.data()))
        payload.clear();
    return payload;
}

const char* HallCopyDataCheckText(HallCopyDataCheck check)
{
    switch (check) {
    case HallCopyDataCheck::kAccepted: return "accepted";
    case HallCopyDataCheck::kOtherKind: return "a kind not handled here";
    case HallCopyDataCheck::kNoKey: return "no hall key";
    case HallCopyDataCheck::kNoHall: return "no hall window";
    case HallCopyDataCheck::kWrongSender: return "not from the hall's window";
    case HallCopyDataCheck::kNoData: return "no data";
    case HallCopyDataCheck::kNotBlocks: return "length not a multiple of 16";
    case HallCopyDataCheck::kTooShort: return "shorter than its record";
    case HallCopyDataCheck::kTooLong: return "too long";
    case HallCopyDataCheck::kCipherFailed: return "not deciphered";
    }
    return "unknown";
}

size_t HallCopyDataMinimum(HallCopyDataReceiver receiver, uint32_t kind)
{
    // 0 stands for "not handled", so a kind that is added here needs a minimum above 0.
    if (receiver == HallCopyDataReceiver::kWaitingDialog)
        return kind == kHallCopyDataSignAnswer ? sizeof(HallSignAnswer) : 0;
    switch (kind) {
    // The enter data varies in length; its least size is the one with no chair, other or room
    // records.
    case kHallCopyDataEnterData: return EnterDataSize(0, 0, 0);
    case kHallCopyDataLookerArrived: return sizeof(PlayerRecord);
    case kHallCopyDataQuitNotice: return sizeof(HallQuitNotice);
    case kHallCopyDataPlayerDetails: return sizeof(PlayerRecord);
    case kHallCopyDataGameData: return CAesCipher::kBlockSize;
    default: return 0;
    }
}

bool IsHallSender(uint64_t sender, int32_t hallWindow)
{
    // Without this test a sender of 0 would match a launch line that named no hall window.
    // Otherwise both widenings count: handle 0x80000010 may arrive as 0xFFFFFFFF80000010 or as
    // 0x80000010.
    if (hallWindow == 0)
        return false;
    // A window handle is a 32-bit value, sign-extended in a 64-bit wParam.
    return sender == uint64_t(int64_t(hallWindow)) || sender == uint64_t(uint32_t(hallWindow));
}

HallCopyDataCheck OpenHallCopyData(const CHallCopyDataCipher& cipher, HallCopyDataReceiver receiver,
                                   uint64_t sender, int32_t hallWindow, uint32_t kind, const void* data,
                                   size_t length, std::vector<uint8_t>& plain)
{
    plain.clear();
    // The kind is judged before anything else, so a kind meant for another receiver is reported as
    // kOtherKind whatever its sender or length.
    const size_t minimum = HallCopyDataMinimum(receiver, kind);
    if (minimum == 0)
        return HallCopyDataCheck::kOtherKind;
    if (hallWindow == 0)
        return HallCopyDataCheck::kNoHall;
    if (!IsHallSender(sender, hallWindow))
        return HallCopyDataCheck::kWrongSender;
    if (!data || length == 0)
        return HallCopyDataCheck::kNoData;
    if (length % CAesCipher::kBlockSize != 0)
        return HallCopyDataCheck::kNotBlocks;
    // length is that of the padded payload: a record of 20 bytes needs at least 32 here, since 16
    // is too short and 20 is no whole number of blocks.
    if (length < minimum)
        return HallCopyDataCheck::kTooShort;
    // The cap comes before plain is allocated, so it also bounds the memory one message can claim.
    if (length > kHallMaxCopyData)
        return HallCopyDataCheck::kTooLong;
    if (!cipher.HasKey())
        return HallCopyDataCheck::kNoKey;
    plain.assign(length, 0);
    if (!cipher.DecipherCopyData(length, data, plain.data())) {
        plain.clear();
        return HallCopyDataCheck::kCipherFailed;
    }
    return HallCopyDataCheck::kAccepted;
}

void TerminatePlayerTexts(PlayerRecord& record)
{
    EndText(record.name);
    EndText(record.secondName);
    EndText(record.levelTitle);
}
