/*
 * Gathers a connection's opening bytes across reads and judges them once complete, leaving later
 * bytes to the caller.
 */
#include "tools/loopback/HelloReader.h"

#include <algorithm>
#include <cstring>

#include "transport/WireFormat.h"

namespace loopback {

HelloState TakeHello(std::vector<std::uint8_t>& hello, const std::uint8_t*& p, std::size_t& left)
{
    if (hello.size() < kHelloSize) {
        const std::size_t take = std::min(left, kHelloSize - hello.size());
        hello.insert(hello.end(), p, p + take);
        p += take;
        left -= take;
    }
    if (hello.size() < kHelloSize)
        return HelloState::Waiting;
    std::uint8_t expected[kHelloSize];
    WriteHello(expected);
    // The full hello is kept, so further calls take no bytes and repeat the same verdict.
    return std::memcmp(expected, hello.data(), kHelloSize) == 0 ? HelloState::Right : HelloState::Wrong;
}

}  // namespace loopback
