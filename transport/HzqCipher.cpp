/*
 * Checks flags and input, reports the output size, and only with an output buffer sets the key and
 * runs AES.
 */
#include "transport/HzqCipher.h"

#include <cstring>

#include "transport/AesCipher.h"
#include "transport/WireFormat.h"

bool CHzqCipher::Process(const uint8_t* key, int32_t keyBits, const uint8_t* input, size_t length, uint8_t* output,
                         size_t& outputLength, int32_t flags)
{
    outputLength = 0;
    const int32_t direction = flags & kStageDirectionMask;
    if (!(flags & kStageAes) || (direction != kStageEncode && direction != kStageDecode))
        return false;
    if (length && !input)
        return false;
    const size_t total = CAesCipher::EcbOutputLength(length);
    // Set before the null-output return, so a caller can ask for the size first; the key is not
    // looked at then.
    outputLength = total;
    if (!output)
        return true;
    CAesCipher aes;
    if (!aes.SetKey(key, keyBits)) {
        outputLength = 0;
        return false;
    }
    if (direction == kStageEncode)
        return aes.EncryptEcb(input, length, output);
    const size_t whole = length - length % CAesCipher::kBlockSize;
    // For length 20, whole is 16 and bytes 16 to 31 are zeroed, as no full input block covers
    // them.
    std::memset(output + whole, 0, total - whole);
    return aes.DecryptEcb(input, length, output);
}
