/*
 * Checks the list of hosts that decides which addresses may be opened: reading the enciphered
 * file, taking the host out of an address, and matching it. The AllowListFiles tests write a list
 * file and a key file into a folder of their own and put HostAllowList to work on them. The other
 * tests hand IsUrlAllowedByList a callback that supplies the list, so they need no files. A host
 * passes when it is listed itself, or when what follows its first label or its last two labels are
 * listed. An address whose own scheme is javascript: passes without the list.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "controls/HostAllowList.h"
#include "transport/AesCipher.h"
#include "transport/Platform.h"
#include "transport/Utilities.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The tests depend on no particular key value, just on two generated keys being different. The
// standard random device stands in when the platform source fails.
Bytes GenerateKey()
{
    Bytes key(kAllowListKeyBytes);
    if (!FillRandomBytes(key.data(), key.size())) {
        std::random_device device;
        for (auto& b : key)
            b = uint8_t(device());
    }
    return key;
}

// One enciphered record per host, as the program that writes the list does it.
Bytes ListFile(const std::vector<std::string>& hosts, const Bytes& key)
{
    CAesCipher aes;
    EXPECT_TRUE(aes.SetKey(key.data(), kAllowListKeyBits));
    Bytes file;
    for (const auto& host : hosts) {
        // Zeroed first, so a short host ends at a zero byte. A host of 64 bytes fills the record
        // and has no zero at all; a longer one is cut.
        uint8_t plain[kAllowListRecordBytes] = {};
        std::copy_n(host.begin(), std::min(host.size(), sizeof(plain)), plain);
        uint8_t out[CAesCipher::EcbOutputLength(kAllowListRecordBytes)];
        EXPECT_TRUE(aes.EncryptEcb(plain, sizeof(plain), out));
        // One record's worth of the output is kept, whatever size the buffer has, so records lie
        // back to back at 64 bytes. ECB enciphers its blocks independently, which lets a record be
        // read without its neighbours.
        file.insert(file.end(), out, out + kAllowListRecordBytes);
    }
    return file;
}

// A folder of its own for each test: the list file and the key file.
class AllowListFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The random number keeps repeated or parallel runs of the same test out of each other's
        // folder.
        m_dir = std::filesystem::temp_directory_path() /
                ("markup-" + std::string(info->name()) + "-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(m_dir);
        // The key has to exist before a test calls WriteList, which enciphers with m_key.
        m_key = GenerateKey();
        WriteKey(m_key);
        m_list.SetListFile(ListPath());
        m_list.SetKeyFile(KeyPath());
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::string ListPath() const { return (m_dir / "advert.dat").string(); }
    std::string KeyPath() const { return (m_dir / "allowlist.key").string(); }

    void WriteFile(const std::string& path, const Bytes& bytes) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The key file holds hex text, two characters for a byte. m_key is left as it is, so after
    // WriteKey with another key WriteList still enciphers with the old one; WrongOrMissingKey
    // builds on that difference.
    void WriteKey(const Bytes& key) const
    {
        std::string hex;
        BytesToHex(key.data(), key.size(), hex);
        WriteFile(KeyPath(), Bytes(hex.begin(), hex.end()));
    }
    // The extra bytes follow the last whole record and stand for a cut-off one: two hosts and 2
    // extra bytes make 64 + 64 + 2 = 130.
    void WriteList(const std::vector<std::string>& hosts, size_t extraBytes = 0) const
    {
        Bytes file = ListFile(hosts, m_key);
        file.resize(file.size() + extraBytes, 0x5A);
        WriteFile(ListPath(), file);
    }
    std::vector<std::string> Load() const
    {
        // Starts empty, because LoadAllowList returns the size of the whole list and not the
        // number of hosts it added.
        std::vector<std::string> list;
        const int n = m_list.LoadAllowList(list);
        EXPECT_EQ(n, int(list.size()));
        return list;
    }

    std::filesystem::path m_dir;
    Bytes m_key;
    HostAllowList m_list;
};

using Hosts = std::vector<std::string>;

}  // namespace

TEST_F(AllowListFiles, ReadsWholeRecordsInLowerCase)
{
    WriteList({"Mail.Q.R", "q.r"});
    EXPECT_EQ(Load(), (Hosts{"mail.q.r", "q.r"}));

    WriteList({"mail.q.r", "q.r"}, 2);   // 130 bytes
    EXPECT_EQ(Load(), (Hosts{"mail.q.r", "q.r"}));
    // 63 bytes are one short of a third record, so they still add no host.
    WriteList({"mail.q.r", "q.r"}, 63);
    EXPECT_EQ(Load().size(), 2u);

    const std::string full(64, 'h');   // no zero byte: the whole record is the host
    WriteList({full});
    EXPECT_EQ(Load(), Hosts{full});
}

TEST_F(AllowListFiles, ShortEmptyAndMissingFiles)
{
    WriteList({});
    EXPECT_TRUE(Load().empty());
    WriteFile(ListPath(), Bytes(63, 1));
    EXPECT_TRUE(Load().empty());

    std::filesystem::remove(ListPath());
    std::vector<std::string> list = {"kept"};
    // A missing file gives 0 although the list holds an entry, so 0 here means that nothing was
    // loaded, not that the list is empty.
    EXPECT_EQ(m_list.LoadAllowList(list), 0);
    EXPECT_EQ(list, Hosts{"kept"});   // left as it was

    // A list already holding entries grows at its tail.
    WriteList({"q.r"});
    // The result is 2, counting the entry that was there before along with the new one.
    EXPECT_EQ(m_list.LoadAllowList(list), 2);
    EXPECT_EQ(list, (Hosts{"kept", "q.r"}));
}

TEST_F(AllowListFiles, WrongOrMissingKey)
{
    WriteList({"q.r", "mail.q.r"});
    m_list.EnableFilter(true);
    // Shows that the files work with the right key, so that the refusals below come from the key.
    EXPECT_TRUE(m_list.IsUrlAllowed("http://q.r/"));

    WriteKey(GenerateKey());   // the list was written with another key
    // Deciphering with the wrong key still yields two records, since ECB carries no check of its
    // own. The wrong key shows up as hosts that match nothing, not as an error.
    const Hosts garbled = Load();
    EXPECT_EQ(garbled.size(), 2u);
    EXPECT_NE(garbled, (Hosts{"q.r", "mail.q.r"}));
    EXPECT_FALSE(m_list.IsUrlAllowed("http://q.r/"));
    EXPECT_TRUE(m_list.ShouldCancelNavigation("http://mail.q.r/"));

    // Three unusable key files: too few digits, characters that are not hex digits, and no
    // content. Each leaves the list empty, so ordinary addresses are refused.
    for (const std::string& bad : {std::string("0011"), std::string(32, 'g'), std::string()}) {
        WriteFile(KeyPath(), Bytes(bad.begin(), bad.end()));
        EXPECT_TRUE(Load().empty());
        EXPECT_FALSE(m_list.IsUrlAllowed("http://q.r/"));
    }
    std::filesystem::remove(KeyPath());
    EXPECT_TRUE(Load().empty());
    EXPECT_TRUE(m_list.IsUrlAllowed("javascript:void(0)"));
}

// Nothing is kept from one check to the next: once the file is rewritten, the very next answer
// follows it, with no call to reload.
TEST_F(AllowListFiles, TheListIsReadForEveryCheck)
{
    WriteList({"q.r"});
    EXPECT_TRUE(m_list.IsUrlAllowed("http://q.r/"));
    WriteList({"s.t"});
    EXPECT_FALSE(m_list.IsUrlAllowed("http://q.r/"));
    EXPECT_TRUE(m_list.IsUrlAllowed("http://s.t/"));
}

TEST_F(AllowListFiles, NavigationFilter)
{
    WriteList({"mail.q.r", "q.r"});
    const char* urls[] = {"http://w.q.r/a", "http://x.r/", "https://x.r/", "about:blank", "javascript:go()"};
    for (const char* url : urls)
        EXPECT_FALSE(m_list.ShouldCancelNavigation(url)) << url;   // filter off: everything goes

    m_list.EnableFilter(true);
    EXPECT_FALSE(m_list.ShouldCancelNavigation("http://w.q.r/a"));
    EXPECT_TRUE(m_list.ShouldCancelNavigation("http://x.r/"));
    EXPECT_TRUE(m_list.ShouldCancelNavigation("https://x.r/"));
    EXPECT_FALSE(m_list.ShouldCancelNavigation("https://q.r/"));
    EXPECT_TRUE(m_list.ShouldCancelNavigation("http://javascript:80/x"));
    EXPECT_TRUE(m_list.ShouldCancelNavigation("about:blank"));
    EXPECT_FALSE(m_list.ShouldCancelNavigation("javascript:go()"));

    // Without the file there is no list to match, so the address allowed above is now cancelled;
    // the script address still goes through.
    std::filesystem::remove(ListPath());
    EXPECT_TRUE(m_list.ShouldCancelNavigation("http://w.q.r/a"));
    EXPECT_FALSE(m_list.ShouldCancelNavigation("javascript:go()"));
}

// The host of the address is "evil." and dropping its first label leaves an empty string. That
// equals the empty record, yet it must not count as a match.
TEST_F(AllowListFiles, EmptyRecordMatchesNothing)
{
    WriteList({"", "q.r"});
    EXPECT_EQ(Load(), (Hosts{"", "q.r"}));
    EXPECT_FALSE(m_list.IsUrlAllowed("http://evil./"));   // without its first label it is empty
    EXPECT_TRUE(m_list.IsUrlAllowed("http://w.q.r/"));
}

namespace {

struct UrlCase
{
    const char* url;
    bool allowed;
};

// The callback plays the part of the file loader: it fills the list and returns its size.
void ExpectAnswers(const Hosts& hosts, std::initializer_list<UrlCase> cases)
{
    for (const auto& c : cases) {
        const bool allowed = IsUrlAllowedByList(c.url, [&](std::vector<std::string>& list) {
            list = hosts;
            return int(list.size());
        });
        EXPECT_EQ(allowed, c.allowed) << c.url;
    }
}

}  // namespace

TEST(HostAllowList, MatchesListedHosts)
{
    // Worked through: a.b.q.r is not listed, nor is b.q.r, but its last two labels give q.r. With
    // a port the host is q.r:8080, which differs from q.r and is refused. The host ends at '/',
    // '?', '#' or a backslash, so w.q.r?x=1 is judged as w.q.r.
    ExpectAnswers({"mail.q.r", "q.r"}, {
        {"http://w.q.r/path/page.html", true},   // without its first label
        {"http://a.b.q.r/", true},               // last two labels
        {"http://q.r", true},                    // exactly
        {"http://mail.q.r/", true},
        {"http://x.r/", false},
        {"HTTP://W.Q.R/PATH", true},             // capitals, scheme included
        {"http://A.B.Q.R", true},
        {"q.r/index", true},                     // no scheme at all
        {"https://q.r/", true},                  // https is judged by its host too
        {"HTTPS://A.B.Q.R/x", true},
        {"https://x.r/", false},
        {"ftp://q.r/", false},
        {"http://", false},                      // empty host
        {"", false},
        {"http:///q.r", false},
        {"javascript:void(0)", true},
        {"JavaScript:open('http://x.r/')", true},
        {"about:blank", false},
        {"http://q.r:8080/", false},             // a port is part of the host
        {"http://w.q.r?x=1", true},              // what follows the real host
        {"http://w.q.r#top", true},
        {"http://w.q.r\\x", true},
        {"http://\x81\x40.q.r/", true},          // 丂: its trail byte is no '@'
    });
    // An entry may name a port and then matches that port alone: w.q.r:8080 without its first
    // label is q.r:8080. about:blank passes once it is listed, as the text itself is looked up.
    ExpectAnswers({"about:blank", "q.r:8080"}, {
        {"about:blank", true},
        {"http://q.r:8080/a", true},
        {"http://w.q.r:8080/a", true},
        {"http://q.r:8081/a", false},
        {"http://q.r/", false},
    });
    ExpectAnswers({}, {
        {"http://q.r/", false},                  // an empty list
        {"javascript:1", true},
    });
}

TEST(HostAllowList, ListedNamesAfterTheRealHostDoNotPass)
{
    // Where the host ends matters here. If '?' did not end it, evil.com?.listed.com would have
    // listed.com as its last two labels and would pass. A user part or a control character refuses
    // the address whatever follows it.
    ExpectAnswers({"listed.com"}, {
        {"http://evil.com/?x=listed.com", false},
        {"http://evil.com?x.listed.com", false},
        {"http://evil.com?.listed.com", false},
        {"http://evil.com#.listed.com", false},
        {"http://evil.com\\listed.com", false},
        {"http://evil.com\\.listed.com", false},
        {"http://listed.com@evil.com", false},
        {"http://a.listed.com@evil.com/", false},
        {"http://evil.com@a.listed.com/", false},   // a user part is refused outright
        {"http://javascript:@evil.com/", false},
        {"http://evil.com\t.listed.com", false},
        {"http://evil.com\n.listed.com", false},
        {"http://evil.com\x01.listed.com", false},
        {"http://evil.com\x7f.listed.com", false},
        {"http://www.listed.com/?next=evil.com", true},
        {"http://www.listed.com", true},
    });
    // Built as a std::string because the table holds plain C strings, which would end at the zero
    // byte.
    std::string withNul = "http://evil.com";
    withNul += '\0';
    withNul += ".listed.com/";
    EXPECT_FALSE(IsUrlAllowedByList(withNul, [](std::vector<std::string>& list) {
        list = {"listed.com"};
        return 1;
    }));
}

// The scheme is read from the whole address: a host that starts with "javascript:"
// is looked up like any other, and only an address that is itself javascript: skips
// the list.
TEST(HostAllowList, SchemeOfTheWholeAddress)
{
    struct SchemeCase
    {
        Hosts hosts;
        const char* url;
        bool allowed;
        // Whether the callback was asked. It separates a refusal by lookup from one made earlier,
        // as for an empty host or a user part, and shows that script addresses pass without a
        // lookup.
        bool listRead;
    };
    const Hosts listed = {"q.r"};
    const Hosts scriptHosts = {"javascript:80", "evil"};
    // Some addresses turn on one character: a blank before javascript: makes it an ordinary
    // address, which is looked up and refused. With evil listed, javascript:8080.evil passes,
    // because evil is what remains after its first label.
    const SchemeCase cases[] = {
        {listed, "http://javascript:80/x", false, true},
        {listed, "http://javascript:8080.evil/x", false, true},
        {listed, "HTTP://JavaScript:80/x", false, true},
        {listed, "https://javascript:80/x", false, true},
        {listed, "https://javascript:void(0)", false, true},
        {listed, "http://javascript:", false, true},
        {listed, " javascript:void(0)", false, true},   // not the address's own scheme
        {{}, "http://javascript:80/x", false, true},     // an empty list
        {scriptHosts, "http://javascript:80/x", true, true},
        {scriptHosts, "http://javascript:8080.evil/x", true, true},   // without its first label
        {scriptHosts, "http://javascript:81/x", false, true},
        {listed, "javascript:void(0)", true, false},
        {listed, "JAVASCRIPT:open('http://x.r/')", true, false},
        {listed, "javascript:alert('a@b')", true, false},
        {{}, "javascript:1", true, false},
        {listed, "http://q.r/", true, true},
        {listed, "https://q.r/", true, true},
        {listed, "Https://W.Q.R:443/", false, true},   // a port stays part of the host
        {listed, "https://", false, false},
        {listed, "https:q.r", false, true},
        {listed, "http:/q.r", false, true},
        {listed, "ftp://q.r/", false, true},
        {listed, "file://q.r/", false, true},
        {listed, "https://evil.com@q.r/", false, false},
    };
    for (const auto& c : cases) {
        bool read = false;
        const bool allowed = IsUrlAllowedByList(c.url, [&](std::vector<std::string>& list) {
            read = true;
            list = c.hosts;
            return int(list.size());
        });
        EXPECT_EQ(allowed, c.allowed) << c.url;
        EXPECT_EQ(read, c.listRead) << c.url;
    }
}

TEST(HostAllowList, HostOfAnAddress)
{
    std::string host;
    EXPECT_EQ(GetUrlHost("Http://WWW.Q.R:80/x?y", host), UrlHostKind::kHost);
    EXPECT_EQ(host, "www.q.r:80");
    EXPECT_EQ(GetUrlHost("JAVASCRIPT:x", host), UrlHostKind::kScript);
    EXPECT_EQ(GetUrlHost("http://JavaScript:80/x", host), UrlHostKind::kHost);
    EXPECT_EQ(host, "javascript:80");
    EXPECT_EQ(GetUrlHost("HTTPS://Q.R:443", host), UrlHostKind::kHost);
    EXPECT_EQ(host, "q.r:443");
    // The '?' ends the host right behind the scheme, so nothing is left of it.
    EXPECT_EQ(GetUrlHost("http://?q", host), UrlHostKind::kEmpty);
    EXPECT_EQ(GetUrlHost("http://a@b/", host), UrlHostKind::kUnsafe);
    // A refused address hands back no part of its text as a host.
    EXPECT_TRUE(host.empty());
}

TEST(HostAllowList, DecodesRecordsFromBytes)
{
    const Bytes key = GenerateKey();
    Bytes file = ListFile({"A.cn", "b.cn", "c.cn"}, key);
    // Leaves 191 bytes, that is two whole records of 64 and 63 bytes that are skipped.
    file.resize(file.size() - 1);   // the last record is cut short
    std::vector<std::string> list;
    EXPECT_EQ(DecodeHostAllowList(file.data(), file.size(), key.data(), list), 2u);
    EXPECT_EQ(list, (Hosts{"a.cn", "b.cn"}));
    // A null pointer gives 0 even with a size of one full record.
    EXPECT_EQ(DecodeHostAllowList(nullptr, 64, key.data(), list), 0u);
}
