// The text parsers that take outside input: the '|' field splitter (launch line, enter
// data, column specs), the transport key file and path splitting.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "transport/TransportKey.h"
#include "transport/Utilities.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog();
    return 0;
}

// The key parser gets the raw bytes with their size. The other parsers need a C string, so they
// work on a copy with a zero appended and see it up to its first zero.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t key[kTransportKeyBytes];
    ParseTransportKey(reinterpret_cast<const char*>(data), size, key);

    std::vector<char> text(data, data + size);
    text.push_back(0);
    // Measured before the split, because SplitFields gets the text as writable.
    const size_t length = std::strlen(text.data());
    const int maxFields = size ? 1 + data[0] % 40 : 1;
    std::vector<char*> fields(size_t(maxFields), nullptr);
    char* rest = nullptr;
    const int n = SplitFields(text.data(), fields.data(), maxFields, &rest);
    if (n < 1 || n > maxFields)
        std::abort();
    size_t covered = 0;
    for (int i = 0; i < n; ++i)
        covered += std::strlen(fields[size_t(i)]) + 1;
    if (rest)
        covered += std::strlen(rest) + 1;
    // Each character must lie in a field, in the rest or be a separator: 1|2|3 has length 5, and
    // its three fields count 2 each, which makes 6.
    if (covered != length + 1)
        std::abort();

    std::string part;
    SplitPathParts(text.data(), size ? data[size - 1] : 15, part);
    char bounded[32];
    CopyStringBounded(bounded, text.data());
    if (std::strlen(bounded) >= sizeof(bounded))
        std::abort();
    return 0;
}
