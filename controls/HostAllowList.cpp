/*
 * Decides whether a web pane may go to an address by comparing its host with an enciphered list.
 * ShouldCancelNavigation asks IsUrlAllowed only while the filter is on; GetUrlHost then sorts the
 * address, and only a real host causes the key and list to be read and IsHostListed to search
 * them. Hosts and list entries are both lowered before they meet, which is why the comparison can
 * be exact. When the key or list cannot be read, the host is refused.
 */
#include "controls/HostAllowList.h"

#include <cstdio>
#include <cstring>

#include "controls/Cp936Text.h"
#include "transport/AesCipher.h"
#include "transport/Log.h"
#include "transport/Platform.h"
#include "transport/TransportKey.h"

// LoadAllowListKeyFile passes its buffer straight to the transport key reader, so the two sizes
// must agree.
static_assert(kAllowListKeyBytes == size_t(kTransportKeyBytes), "both keys are AES-128 keys in hex");
// Records are deciphered one by one without padding, so each has to be a whole number of cipher
// blocks.
static_assert(kAllowListRecordBytes % CAesCipher::kBlockSize == 0);

namespace {

void Wipe(void* p, size_t n)
{
    // Writes through a volatile pointer are kept by the compiler even though the buffer is not
    // read again.
    volatile uint8_t* b = static_cast<volatile uint8_t*>(p);
    while (n--)
        *b++ = 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        // Only text is folded, so prefix must be given in lower case.
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

bool Holds(const std::vector<std::string>& list, std::string_view candidate)
{
    // A record that begins with a zero byte becomes an empty entry. Without this test a host such
    // as "local." would match it, since nothing is left after its first dot.
    if (candidate.empty())
        return false;
    for (const auto& entry : list)
        if (entry == candidate)
            return true;
    return false;
}

}  // namespace

size_t DecodeHostAllowList(const uint8_t* data, size_t size, const uint8_t key[kAllowListKeyBytes],
                           std::vector<std::string>& list)
{
    if (!data || !key)
        return 0;
    size_t records = size / kAllowListRecordBytes;
    if (records > kMaxAllowListRecords) {
        LogWrite("allow-list: only the first %d records are read", int(kMaxAllowListRecords));
        records = kMaxAllowListRecords;
    }
    CAesCipher aes;
    if (!aes.SetKey(key, kAllowListKeyBits))
        return 0;
    uint8_t plain[kAllowListRecordBytes];
    for (size_t r = 0; r < records; ++r) {
        std::memset(plain, 0, sizeof(plain));
        aes.DecryptEcb(data + r * kAllowListRecordBytes, kAllowListRecordBytes, plain);
        const void* end = std::memchr(plain, 0, sizeof(plain));
        // A name that fills all 64 bytes has no zero byte and is taken whole.
        const size_t n = end ? size_t(static_cast<const uint8_t*>(end) - plain) : sizeof(plain);
        std::string host(reinterpret_cast<const char*>(plain), n);
        Cp936LowerAscii(host);
        list.push_back(std::move(host));
    }
    Wipe(plain, sizeof(plain));
    return records;
}

int LoadHostAllowListFile(const char* path, const uint8_t key[kAllowListKeyBytes], std::vector<std::string>& list)
{
    if (!path || !key)
        return 0;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return 0;
    // Record by record: a read that does not deliver a whole record ends the list.
    std::vector<uint8_t> records;
    uint8_t record[kAllowListRecordBytes];
    while (std::fread(record, 1, sizeof(record), file) == sizeof(record)) {
        // Checked after a further whole record has been read, so a file of exactly the maximum
        // size logs nothing.
        if (records.size() == kMaxAllowListRecords * kAllowListRecordBytes) {
            LogWrite("allow-list: more than %d records, the rest is not read", int(kMaxAllowListRecords));
            break;
        }
        records.insert(records.end(), record, record + sizeof(record));
    }
    std::fclose(file);
    DecodeHostAllowList(records.data(), records.size(), key, list);
    // Counts entries that were in list before the call as well.
    return int(list.size());
}

bool LoadAllowListKeyFile(const char* path, uint8_t key[kAllowListKeyBytes])
{
    return LoadTransportKeyFile(path, key);
}

UrlHostKind GetUrlHost(std::string_view url, std::string& host)
{
    // Every result other than kHost leaves host empty.
    host.clear();
    // The scheme is that of the whole address: "http://javascript:80/" is a host.
    if (StartsWithNoCase(url, "javascript:"))
        return UrlHostKind::kScript;
    if (StartsWithNoCase(url, "http://"))
        url.remove_prefix(7);
    else if (StartsWithNoCase(url, "https://"))
        url.remove_prefix(8);
    // None of these can be the trail byte of a double-byte character.
    const size_t end = url.find_first_of("/?#\\");
    if (end != std::string_view::npos)
        url = url.substr(0, end);
    if (url.empty())
        return UrlHostKind::kEmpty;
    for (size_t at = 0; at < url.size();) {
        const size_t n = Cp936CharLength(url, at);
        const uint8_t c = uint8_t(url[at]);
        // '@' is 0x40, a possible trail byte, so it counts only as a character of its own.
        if (n == 1 && (c == '@' || c < 0x20 || c == 0x7F))
            return UrlHostKind::kUnsafe;
        at += n;
    }
    host.assign(url);
    Cp936LowerAscii(host);
    return UrlHostKind::kHost;
}

bool IsHostListed(std::string_view host, const std::vector<std::string>& list)
{
    if (Holds(list, host))
        return true;
    const size_t first = host.find('.');
    if (first == std::string_view::npos)
        return false;
    // For "a.b.c.d" the candidates are the whole host, "b.c.d" and finally "c.d".
    if (Holds(list, host.substr(first + 1)))
        return true;
    const size_t last = host.rfind('.');
    // If the only dot comes first, last is 0 and last - 1 would wrap round to a search of the
    // whole host.
    const size_t secondLast = last ? host.rfind('.', last - 1) : std::string_view::npos;
    const std::string_view candidate = secondLast == std::string_view::npos ? host : host.substr(secondLast + 1);
    return Holds(list, candidate);
}

bool IsUrlAllowedByList(std::string_view url, const std::function<int(std::vector<std::string>&)>& loadList)
{
    std::string host;
    switch (GetUrlHost(url, host)) {
    case UrlHostKind::kScript: return true;
    case UrlHostKind::kEmpty:
    case UrlHostKind::kUnsafe: return false;
    case UrlHostKind::kHost: break;
    }
    std::vector<std::string> list;
    // The list is local to this check, and a missing loader, a failed load or an empty list all
    // refuse the host.
    if (!loadList || loadList(list) <= 0 || list.empty())
        return false;
    return IsHostListed(host, list);
}

bool HostAllowList::ReadKey(uint8_t key[kAllowListKeyBytes]) const
{
    std::string path = m_keyFile;
    if (path.empty()) {
        if (!GetModuleDirectory(path))
            return false;
        // Appended without a separator, so the directory must already end in one.
        path += kAllowListKeyFileName;
    }
    return LoadAllowListKeyFile(path.c_str(), key);
}

int HostAllowList::LoadAllowList(std::vector<std::string>& list) const
{
    // With no list file set, every address that needs the list is refused.
    if (m_listFile.empty())
        return 0;
    uint8_t key[kAllowListKeyBytes];
    if (!ReadKey(key)) {
        // Wiped on failure too, since part of the key may already have been stored.
        Wipe(key, sizeof(key));
        LogWrite("allow-list: the key file is missing or holds no key");
        return 0;
    }
    const int n = LoadHostAllowListFile(m_listFile.c_str(), key, list);
    Wipe(key, sizeof(key));
    return n;
}

bool HostAllowList::IsUrlAllowed(std::string_view url) const
{
    return IsUrlAllowedByList(url, [this](std::vector<std::string>& list) { return LoadAllowList(list); });
}

bool HostAllowList::ShouldCancelNavigation(std::string_view url) const
{
    // With the filter off the check is skipped, so neither file is opened.
    return m_filterOn && !IsUrlAllowed(url);
}
