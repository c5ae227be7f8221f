#pragma once
// The client's hello as a loopback server takes it: the first kHelloSize bytes of a
// connection, in as many reads as they come in.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace loopback {

enum class HelloState { Waiting, Right, Wrong };

// Moves bytes from the front of [p, p + left) into hello until it holds the whole
// hello (p and left move past them), then compares it with the client's hello.
HelloState TakeHello(std::vector<std::uint8_t>& hello, const std::uint8_t*& p, std::size_t& left);

}  // namespace loopback
