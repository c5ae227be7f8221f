// The host allow-list: a list file's bytes deciphered into hosts, and an address
// checked against them. Input: [flags][address length][address][file bytes]; flag 1
// enciphers the file bytes first, so that the hosts the fuzzer writes reach the matcher.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "controls/HostAllowList.h"
#include "transport/AesCipher.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t flags = data[0];
    const size_t urlLength = data[1] < size - 2 ? data[1] : size - 2;
    const std::string_view url(reinterpret_cast<const char*>(data + 2), urlLength);
    std::vector<uint8_t> file(data + 2 + urlLength, data + size);

    if (flags & 1) {
        CAesCipher aes;
        aes.SetKey(FuzzKey(), kAllowListKeyBits);
        const size_t whole = file.size() - file.size() % CAesCipher::kBlockSize;
        std::vector<uint8_t> out(CAesCipher::EcbOutputLength(file.size()));
        aes.EncryptEcb(file.data(), whole, out.data());
        std::copy(out.begin(), out.begin() + std::ptrdiff_t(whole), file.begin());
    }
    std::vector<std::string> list;
    const size_t n = DecodeHostAllowList(file.data(), file.size(), FuzzKey(), list);
    if (n != file.size() / kAllowListRecordBytes || list.size() != n)
        std::abort();
    for (const auto& host : list)
        if (host.size() > kAllowListRecordBytes)
            std::abort();

    std::string host;
    const UrlHostKind kind = GetUrlHost(url, host);
    if (kind == UrlHostKind::kScript) {
        // Only an address whose own scheme is javascript: skips the list.
        if (url.size() < 11 || !host.empty())
            std::abort();
        for (size_t i = 0; i < 11; ++i)
            if (char(url[i] | 0x20) != "javascript:"[i])
                std::abort();
    }
    if (kind == UrlHostKind::kHost) {
        if (host.empty() || host.find_first_of("/?#\\") != std::string::npos)
            std::abort();
        for (char c : host)
            if (uint8_t(c) < 0x20 || c == 0x7F)
                std::abort();
    }
    const bool allowed = IsUrlAllowedByList(url, [&](std::vector<std::string>& l) {
        l = list;
        return int(l.size());
    });
    if (allowed && kind != UrlHostKind::kScript) {
        // Only a listed host, or a listed name that ends it after a '.', lets it through.
        bool found = false;
        for (const auto& entry : list) {
            if (entry.empty() || entry.size() > host.size())
                continue;
            if (host.compare(host.size() - entry.size(), entry.size(), entry) != 0)
                continue;
            if (entry.size() == host.size() || host[host.size() - entry.size() - 1] == '.')
                found = true;
        }
        if (kind != UrlHostKind::kHost || !found)
            std::abort();
    }
    return 0;
}
