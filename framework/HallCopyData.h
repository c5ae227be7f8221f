#pragma once
// The hall's WM_COPYDATA records: the cipher with the hall key (AES-128 in ECB
// mode over zero-padded 16-byte blocks) and the rules by which a record is
// taken. A record is taken only from the hall's window of the launch line, only
// whole blocks, only at least as long as its record and no longer than a cap;
// a record read from it is copied into a zeroed record of its full size, so
// that code writing into the record stays inside it.
//
// The hall key is a setting (kHallKeyFileName beside the program, 32 hex
// digits like the transport key); it is never logged.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/HallRecords.h"
#include "transport/AesCipher.h"

// The longest payload taken from the hall; the enter data's longest is about 26 KB.
constexpr size_t kHallMaxCopyData = 64 * 1024;
constexpr size_t kHallKeyBytes = 16;

// The payload length of a plain record: padded with zeros to whole blocks.
constexpr size_t HallPayloadLength(size_t plainLength)
{
    return (plainLength + CAesCipher::kBlockSize - 1) / CAesCipher::kBlockSize * CAesCipher::kBlockSize;
}

class CHallCopyDataCipher {
public:
    bool SetKey(const uint8_t key[kHallKeyBytes]);
    // Reads a key file; false (and no key) when it is missing or not a key.
    bool LoadKeyFile(const char* path);
    bool HasKey() const { return m_aes.HasKey(); }

    // Enciphers length bytes of in into HallPayloadLength(length) bytes of out,
    // the last block padded with zeros.
    bool EncipherCopyData(size_t length, const void* in, void* out) const;
    // Deciphers length bytes (a multiple of 16) of in into out.
    bool DecipherCopyData(size_t length, const void* in, void* out) const;
    // The whole payload of a record.
    std::vector<uint8_t> EncipherRecord(const void* record, size_t size) const;

private:
    CAesCipher m_aes;
};

// Why a hall record was not taken.
enum class HallCopyDataCheck {
    kAccepted,
    kOtherKind,      // a kind the receiver does not handle: left alone
    kNoKey,
    kNoHall,         // the launch line named no hall window
    kWrongSender,    // not sent by the hall's window
    kNoData,
    kNotBlocks,      // the length is not a multiple of 16
    kTooShort,       // shorter than its record
    kTooLong,        // over kHallMaxCopyData
    kCipherFailed,
};
const char* HallCopyDataCheckText(HallCopyDataCheck check);

// Who may receive a record.
enum class HallCopyDataReceiver {
    kFrame,          // kinds 1, 4, 6, 7 and 13
    kWaitingDialog,  // kind 14
};

// The least length of a kind's record; 0 for a kind the receiver does not handle.
size_t HallCopyDataMinimum(HallCopyDataReceiver receiver, uint32_t kind);

// The sender (a window handle in wParam) is the hall's window of the launch line.
bool IsHallSender(uint64_t sender, int32_t hallWindow);

// One record: checked, then deciphered into plain (the whole payload, so at
// least its record's size). On refusal plain is left empty.
HallCopyDataCheck OpenHallCopyData(const CHallCopyDataCipher& cipher, HallCopyDataReceiver receiver,
                                   uint64_t sender, int32_t hallWindow, uint32_t kind, const void* data,
                                   size_t length, std::vector<uint8_t>& plain);

// A player record from the hall with its texts ended inside their fields (cut
// on a character boundary), ready to be shown or kept.
void TerminatePlayerTexts(PlayerRecord& record);

// A record of type Record from a plain buffer: what the buffer lacks reads as zero.
template <typename Record>
Record HallRecordFrom(const std::vector<uint8_t>& plain)
{
    Record record;
    std::memset(&record, 0, sizeof(record));
    if (!plain.empty())
        std::memcpy(&record, plain.data(), plain.size() < sizeof(record) ? plain.size() : sizeof(record));
    return record;
}
