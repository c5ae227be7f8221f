/*
 * Pins down which addresses CUrlOpener opens, which it refuses and when it adds the signature.
 * Decide returns the verdict, while OpenInBrowser and OpenInPane also pass an allowed address on
 * to the shell function or the caller's callback. The address has to be a plain web address, its
 * host has to be listed before the sign function is called, and what that function returns has to
 * pass a check of its own. The fixture counts the signing calls in signs and notes in shell what
 * would have been opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/UrlOpener.h"
#include "framework/UrlParts.h"
#include "tests/urlnav/AllowListFiles.h"

namespace {

using urlnavtest::AllowListFiles;

constexpr char kSignature[] = "uid=501&sign=0123abcd";

// An opener on the test's list files, signing as the hall does, with a shell
// that only notes what it was given.
class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The entries differ in kind: q.r also covers w.q.r, mail.w.r does not cover its parent
        // w.r, and port.r:8080 does not cover port.r without the port.
        files.WriteList({"q.r", "mail.w.r", "port.r:8080"});
        opener.SetAllowListFile(files.ListPath());
        opener.SetAllowListKeyFile(files.KeyPath());
        opener.SetSignFunction([this](const std::string& url) {
            ++signs;
            return AppendQueryString(url, kSignature);
        });
        opener.SetShellFunction([this](const std::string& url) {
            shell.push_back(url);
            // Read at the time of the call, so a test can make the shell fail after SetUp has run.
            return shellAnswer;
        });
    }

    AllowListFiles files;
    CUrlOpener opener;
    int signs = 0;
    std::vector<std::string> shell;
    bool shellAnswer = true;
};

TEST_F(UrlOpenerTest, TheSignatureGoesOnlyToListedHosts)
{
    struct Case {
        const char* url;
        const char* opened;
        bool signedUrl;
    };
    // A listed name counts at the end of the host, not elsewhere: q.r.evil.example merely starts
    // with one, and in evil.example/?q.r it stands in the query.
    const Case cases[] = {
        {"http://q.r/a", "http://q.r/a?uid=501&sign=0123abcd", true},
        {"https://w.q.r/a?b=1", "https://w.q.r/a?b=1&uid=501&sign=0123abcd", true},
        {"HTTP://MAIL.W.R/", "HTTP://MAIL.W.R/?uid=501&sign=0123abcd", true},
        {"http://port.r:8080/x", "http://port.r:8080/x?uid=501&sign=0123abcd", true},
        {"http://q.r/a#frag", "http://q.r/a?uid=501&sign=0123abcd#frag", true},
        // Not listed: opened as it is, without the user's proof of identity.
        {"http://evil.example/a", "http://evil.example/a", false},
        {"http://q.r.evil.example/", "http://q.r.evil.example/", false},
        {"http://evil.example/?q.r", "http://evil.example/?q.r", false},
        {"http://port.r/x", "http://port.r/x", false},
        {"http://w.r/", "http://w.r/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        signs = 0;
        shell.clear();
        UrlOpenDecision decision;
        EXPECT_TRUE(opener.OpenInBrowser(c.url, true, &decision));
        EXPECT_TRUE(decision.Allowed());
        EXPECT_EQ(decision.url, c.opened);
        EXPECT_EQ(decision.signatureAdded, c.signedUrl);
        EXPECT_EQ(decision.signatureWithheld, !c.signedUrl);
        EXPECT_EQ(signs, c.signedUrl ? 1 : 0); // the hall is not even asked for another host
        EXPECT_EQ(shell, std::vector<std::string>{c.opened});
    }
}

TEST_F(UrlOpenerTest, WithoutTheSignFlagNothingIsSigned)
{
    const UrlOpenDecision decision = opener.Decide("http://q.r/a", false);
    EXPECT_TRUE(decision.Allowed());
    EXPECT_EQ(decision.url, "http://q.r/a");
    EXPECT_FALSE(decision.signatureAdded);
    // Withheld means asked for and denied. Here no signature was asked for, so neither field is
    // set although q.r is listed.
    EXPECT_FALSE(decision.signatureWithheld);
    EXPECT_EQ(signs, 0);
}

TEST_F(UrlOpenerTest, WithoutAListOrWithAnotherKeyNoHostIsSigned)
{
    // The empty list replaces the one from SetUp after the opener was given its path. The next
    // line holds because the file is not read as early as that; otherwise q.r would still be
    // signed.
    files.WriteList({});
    EXPECT_FALSE(opener.Decide("http://q.r/a", true).signatureAdded);
    // With q.r listed again, the wrong key file is the one reason left for withholding the
    // signature.
    files.WriteList({"q.r"});
    opener.SetAllowListKeyFile(files.ListPath()); // not a key file
    const UrlOpenDecision decision = opener.Decide("http://q.r/a", true);
    EXPECT_TRUE(decision.Allowed());
    EXPECT_TRUE(decision.signatureWithheld);
    EXPECT_EQ(decision.url, "http://q.r/a");
    EXPECT_EQ(signs, 0);
}

TEST_F(UrlOpenerTest, AddressesThatAreNotPlainWebAddressesAreRefusedAndNeverReachTheShell)
{
    // 14 characters and 1010 letters make 1024, one more than the longest address that is opened.
    const std::string longUrl = "http://q.r/?p=" + std::string(1010, 'a');
    ASSERT_EQ(longUrl.size(), 1024u);
    const std::pair<std::string, WebUrlError> cases[] = {
        {"javascript:alert(1)", WebUrlError::kScheme},
        {"file:///c:/windows/system32/calc.exe", WebUrlError::kScheme},
        {"\\\\host\\share\\run.exe", WebUrlError::kScheme},
        {"mailto:a@q.r", WebUrlError::kScheme},
        {"http://q.r@evil.example/", WebUrlError::kBadHost},
        {"http:///x", WebUrlError::kNoHost},
        {"http://q.r/\" & calc", WebUrlError::kBadText},
        {longUrl, WebUrlError::kTooLong},
    };
    for (const auto& [url, error] : cases) {
        SCOPED_TRACE(url);
        int navigations = 0;
        UrlOpenDecision decision;
        EXPECT_FALSE(opener.OpenInBrowser(url, true, &decision));
        EXPECT_EQ(decision.error, error);
        // A refused decision carries no address, so a caller that overlooks the error has nothing
        // to open.
        EXPECT_TRUE(decision.url.empty());
        EXPECT_FALSE(opener.OpenInPane(url, true, [&](const std::string&) { ++navigations; }));
        EXPECT_EQ(navigations, 0);
    }
    EXPECT_TRUE(shell.empty());
    EXPECT_EQ(signs, 0);
}

TEST_F(UrlOpenerTest, ASignatureThatWouldMakeTheAddressTooLongRefusesIt)
{
    const std::string head = "http://q.r/?p=";
    // Fills the address up to exactly kMaxUrlLength. Signing would add 22 characters, the & and
    // the 21 of kSignature, so the same address passes unsigned and fails signed. It is then
    // refused outright, with no fallback to the unsigned form.
    const std::string atLimit = head + std::string(kMaxUrlLength - head.size(), 'a');
    const UrlOpenDecision unsignedOne = opener.Decide(atLimit, false);
    EXPECT_TRUE(unsignedOne.Allowed());
    EXPECT_EQ(unsignedOne.url, atLimit);
    const UrlOpenDecision signedOne = opener.Decide(atLimit, true);
    EXPECT_EQ(signedOne.error, WebUrlError::kTooLong);
    EXPECT_TRUE(signedOne.url.empty());
}

TEST_F(UrlOpenerTest, ASignatureThatIsMoreThanAQueryRefusesTheAddress)
{
    // None of these stays within a query: # starts a fragment, and a space, a quote or a line
    // break has no place in an address. The whole address is refused rather than opened without
    // its signature.
    const char* signatures[] = {"x#y", "a b", "x\"y", "x\r\ny"};
    for (const char* text : signatures) {
        SCOPED_TRACE(text);
        opener.SetSignFunction([text](const std::string& url) { return AppendQueryString(url, text); });
        EXPECT_FALSE(opener.Decide("http://q.r/a", true).Allowed());
    }
    // One that changes the host.
    opener.SetSignFunction([](const std::string&) { return std::string("http://evil.example/?sign=1"); });
    EXPECT_FALSE(opener.Decide("http://q.r/a", true).Allowed());
    // This host begins with the whole of q.r, so a comparison by prefix would let it through.
    opener.SetSignFunction([](const std::string&) { return std::string("http://q.r.evil.example/?sign=1"); });
    EXPECT_FALSE(opener.Decide("http://q.r/a", true).Allowed());
    // One that gives the address back as it was is harmless.
    opener.SetSignFunction([](const std::string& url) { return url; });
    EXPECT_TRUE(opener.Decide("http://q.r/a", true).Allowed());
}

TEST_F(UrlOpenerTest, TheShellsFailureAndAMissingShellAreReported)
{
    shellAnswer = false;
    EXPECT_FALSE(opener.OpenInBrowser("http://q.r/", false));
    // The shell was called once, so the false above is its own answer and not a refusal of the
    // address.
    EXPECT_EQ(shell.size(), 1u);
    CUrlOpener bare;
    EXPECT_FALSE(bare.OpenInBrowser("http://q.r/", true));
    // Without a sign function or a list nothing is signed.
    EXPECT_EQ(bare.Decide("http://q.r/", true).url, "http://q.r/");
}

TEST_F(UrlOpenerTest, AHostCheckCanTakeThePlaceOfTheListFiles)
{
    std::vector<std::string> asked;
    // The check receives the host in lower case, with the port if the address names one: ONLY.r
    // arrives as only.r, and q.r:81 keeps its port.
    opener.SetHostCheck([&](const std::string& host) {
        asked.push_back(host);
        return host == "only.r";
    });
    EXPECT_TRUE(opener.Decide("http://ONLY.r/", true).signatureAdded);
    EXPECT_FALSE(opener.Decide("http://q.r:81/", true).signatureAdded);
    // Exactly two entries: the check is asked once for each decision.
    EXPECT_EQ(asked, (std::vector<std::string>{"only.r", "q.r:81"}));
}

} // namespace
