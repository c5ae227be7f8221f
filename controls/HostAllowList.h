#pragma once
// The web panes' host allow-list: an enciphered file of allowed hosts and the check
// that the navigation filter makes with it.
//
// The file is a row of 64-byte records, each one host name in ASCII ended by a zero
// byte, enciphered with AES-128 in ECB mode; a tail shorter than a record is ignored.
// The key is a setting: 32 hex digits in a key file (by default kAllowListKeyFileName
// beside the program), shared with the program that writes the list. It is read into
// a local array for every read of the list and wiped after; nothing here keeps it.
// The list itself is read again for every address checked.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kAllowListRecordBytes = 64;
constexpr size_t kAllowListKeyBytes = 16;
constexpr int32_t kAllowListKeyBits = 128;
constexpr char kAllowListKeyFileName[] = "allowlist.key";
// A list is a handful of domains; a larger file is read only this far.
constexpr size_t kMaxAllowListRecords = 65536;

// Deciphers the whole records of data and appends their hosts, in lower case, to list.
// Returns the number of hosts appended.
size_t DecodeHostAllowList(const uint8_t* data, size_t size, const uint8_t key[kAllowListKeyBytes],
                           std::vector<std::string>& list);

// Reads a list file into list; returns the number of entries then in it, or 0 (list
// untouched) when the file cannot be opened.
int LoadHostAllowListFile(const char* path, const uint8_t key[kAllowListKeyBytes], std::vector<std::string>& list);

// Reads a key file: exactly 32 hex digits, blanks and line ends around them allowed.
bool LoadAllowListKeyFile(const char* path, uint8_t key[kAllowListKeyBytes]);

// How the filter sees an address.
enum class UrlHostKind
{
    kHost,      // a host to look up in the list
    kScript,    // a javascript: address, allowed without the list
    kEmpty,     // no host: refused
    kUnsafe,    // '@' or a control character in the host: refused
};

// How an address is judged, by its own scheme (any case): a javascript: address is a
// script; after "http://" or "https://" comes the host; any other address is taken
// whole as the host (and so matches only an entry of that very text). The host runs
// to the first '/', '?', '#' or '\', so that nothing after the real host can pass for
// it; a port stays part of it. The host is returned in lower case.
UrlHostKind GetUrlHost(std::string_view url, std::string& host);

// Whether a lower-case host is listed: the host itself, then the host without its first
// label, then its last two labels. Entries are compared exactly; an empty entry matches
// nothing.
bool IsHostListed(std::string_view host, const std::vector<std::string>& list);

// The whole check; loadList fills a list and answers its size, and is called only for
// an address whose answer needs the list.
bool IsUrlAllowedByList(std::string_view url, const std::function<int(std::vector<std::string>&)>& loadList);

// What a web pane keeps: whether the filter is on, the list file and the key file.
class HostAllowList
{
public:
    void SetListFile(std::string path) { m_listFile = std::move(path); }
    const std::string& GetListFile() const { return m_listFile; }
    // An empty path names kAllowListKeyFileName in the program's directory.
    void SetKeyFile(std::string path) { m_keyFile = std::move(path); }
    void EnableFilter(bool on) { m_filterOn = on; }
    bool IsFilterOn() const { return m_filterOn; }

    // Reads the list file into list (answers its size); 0 and list untouched when the
    // file cannot be opened or the key cannot be read.
    int LoadAllowList(std::vector<std::string>& list) const;
    // The host check against the list file, whatever the filter's state.
    bool IsUrlAllowed(std::string_view url) const;
    // The navigation filter: true when a navigation to url is to be cancelled.
    bool ShouldCancelNavigation(std::string_view url) const;

private:
    bool ReadKey(uint8_t key[kAllowListKeyBytes]) const;

    bool m_filterOn = false;
    std::string m_listFile;
    std::string m_keyFile;
};
