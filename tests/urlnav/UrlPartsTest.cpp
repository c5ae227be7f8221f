/*
 * Pins down the rules for web addresses: which ones are accepted, how they are split, and how they
 * are extended, converted, compared and quoted. A table drives ParseWebUrl through accepted and
 * refused addresses, and smaller tests take the double-byte, length, query, scheme, case and
 * quoting rules in turn. The tests share no state, so each can run alone. Table rows are checked
 * with the input in the trace, so a failing row names itself and the later rows still run.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/UrlParts.h"

namespace {

// One address and the outcome it must have; the rows that are refused expect an empty host and
// rest.
struct ParseCase {
    const char* url;
    WebUrlError error;
    const char* host; // with its port
    const char* rest;
};

TEST(UrlParts, OnlyHttpAndHttpsWithAPlainHostAreWebAddresses)
{
    const ParseCase cases[] = {
        {"http://w.q.r/news/index.htm?a=1#top", WebUrlError::kNone, "w.q.r", "/news/index.htm?a=1#top"},
        {"HTTPS://W.Q.R", WebUrlError::kNone, "w.q.r", ""},
        {"http://q.r:8080/", WebUrlError::kNone, "q.r:8080", "/"},
        {"http://10.0.0.7?x", WebUrlError::kNone, "10.0.0.7", "?x"},
        {"http://my_host.q-r.r#f", WebUrlError::kNone, "my_host.q-r.r", "#f"},
        {"http://q.r/查询?名=值", WebUrlError::kNone, "q.r", "/查询?名=值"},
        {"", WebUrlError::kEmpty, "", ""},
        {"javascript:alert(document.cookie)", WebUrlError::kScheme, "", ""},
        {"JavaScript://q.r/%0aalert(1)", WebUrlError::kScheme, "", ""},
        {"file:///c:/windows/system32/calc.exe", WebUrlError::kScheme, "", ""},
        {"file://q.r/share/run.bat", WebUrlError::kScheme, "", ""},
        {"qvxold://q.r/", WebUrlError::kScheme, "", ""},
        {"ftp://q.r/", WebUrlError::kScheme, "", ""},
        {"http:q.r/a", WebUrlError::kScheme, "", ""},
        {"http:/q.r/a", WebUrlError::kScheme, "", ""},
        {" http://q.r/", WebUrlError::kScheme, "", ""},
        {"http://", WebUrlError::kNoHost, "", ""},
        {"http:///etc", WebUrlError::kNoHost, "", ""},
        {"http://:80/", WebUrlError::kNoHost, "", ""},
        {"http://q.r@evil.example/", WebUrlError::kBadHost, "", ""},
        {"http://user:pw@q.r/", WebUrlError::kBadPort, "", ""},
        {"http://@q.r/", WebUrlError::kBadHost, "", ""},
        {"http://q..r/", WebUrlError::kBadHost, "", ""},
        {"http://.q.r/", WebUrlError::kBadHost, "", ""},
        {"http://q.r./", WebUrlError::kBadHost, "", ""},
        {"http://q%2er/", WebUrlError::kBadHost, "", ""},
        {"http://q.r\x01.evil/", WebUrlError::kBadHost, "", ""},
        {"http://主机.r/", WebUrlError::kBadHost, "", ""},
        {"http://[::1]/", WebUrlError::kBadPort, "", ""},
        {"http://q.r:0/", WebUrlError::kBadPort, "", ""},
        {"http://q.r:65536/", WebUrlError::kBadPort, "", ""},
        {"http://q.r:/", WebUrlError::kBadPort, "", ""},
        {"http://javascript:8080.evil/x", WebUrlError::kBadPort, "", ""},
        {"http://q.r\\@evil.example/", WebUrlError::kBadText, "", ""},
        {"http://q.r/a b", WebUrlError::kBadText, "", ""},
        {"http://q.r/\"&calc", WebUrlError::kBadText, "", ""},
        {"http://q.r/<script>", WebUrlError::kBadText, "", ""},
        {"http://q.r/a\r\nb", WebUrlError::kBadText, "", ""},
        {"http://q.r/a\x7f", WebUrlError::kBadText, "", ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.url);
        WebUrl parts;
        // A value from earlier use must not survive: success has to replace it and refusal has to
        // clear it.
        parts.host = "left over";
        EXPECT_EQ(ParseWebUrl(c.url, parts), c.error);
        EXPECT_EQ(parts.HostAndPort(), c.host);
        EXPECT_EQ(parts.rest, c.rest);
        // The table has no scheme column, so the scheme is checked only for being cleared on
        // refusal.
        if (c.error != WebUrlError::kNone) {
            EXPECT_TRUE(parts.scheme.empty());
        }
    }
}

TEST(UrlParts, ADoubleByteCharacterWhoseTrailIsABackslashIsNoSeparator)
{
    // 0x81 0x5C is one character; a lone '\' is refused.
    WebUrl parts;
    // The second byte equals '\', so a scan that ignored lead bytes would refuse this address.
    EXPECT_EQ(ParseWebUrl("http://q.r/?n=\x81\x5c", parts), WebUrlError::kNone);
    EXPECT_EQ(ParseWebUrl("http://q.r/?n=\x5c", parts), WebUrlError::kBadText);
}

TEST(UrlParts, AnAddressOverTheLimitIsRefusedNotCut)
{
    const std::string head = "http://q.r/?p=";
    const std::string atLimit = head + std::string(kMaxUrlLength - head.size(), 'a');
    WebUrl parts;
    // The sizes below rest on this limit, hence ASSERT: the head has 14 characters, so 1009 times
    // 'a' follow.
    ASSERT_EQ(atLimit.size(), 1023u);
    EXPECT_EQ(ParseWebUrl(atLimit, parts), WebUrlError::kNone);
    EXPECT_EQ(parts.rest.size(), atLimit.size() - 10);
    EXPECT_EQ(ParseWebUrl(atLimit + "a", parts), WebUrlError::kTooLong);
    EXPECT_TRUE(parts.host.empty());
    // This text has no scheme either, so the result shows that length is judged first.
    EXPECT_EQ(ParseWebUrl(std::string(100000, 'h'), parts), WebUrlError::kTooLong);
}

TEST(UrlParts, AppendQueryStringJoinsWithQuestionMarkOrAmpersand)
{
    struct Case {
        const char* url;
        const char* query;
        const char* joined;
    };
    // A '?' before the fragment selects '&' even when nothing follows it, so "a?" becomes
    // "a?&uid=7". A '?' inside the fragment does not count, and an empty query adds no joiner.
    const Case cases[] = {
        {"http://q.r/a", "uid=7&sign=x", "http://q.r/a?uid=7&sign=x"},
        {"http://q.r/a?b=1", "uid=7&sign=x", "http://q.r/a?b=1&uid=7&sign=x"},
        {"http://q.r/a?", "uid=7", "http://q.r/a?&uid=7"},
        {"http://q.r/a", "", "http://q.r/a"},
        {"http://q.r/a?b=1", "", "http://q.r/a?b=1"},
        {"", "uid=7", "?uid=7"},
        {"", "", ""},
        // The query goes before a fragment, which never reaches the server.
        {"http://q.r/a#top", "uid=7", "http://q.r/a?uid=7#top"},
        {"http://q.r/a?b=1#top?x", "uid=7", "http://q.r/a?b=1&uid=7#top?x"},
        {"http://q.r/a#?x", "uid=7", "http://q.r/a?uid=7#?x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " + " + c.query);
        EXPECT_EQ(AppendQueryString(c.url, c.query), c.joined);
    }
}

TEST(UrlParts, ToHttpReplacesTheSchemeNameAndKeepsTheRest)
{
    // The text up to the first colon is replaced; without a colon the whole text is, so even ""
    // gives "http". The rest keeps its case and is not checked for being an address.
    EXPECT_EQ(ToHttpUrl("qvxold://q.r/a?b=1"), "http://q.r/a?b=1");
    EXPECT_EQ(ToHttpUrl("QVXNEW://Q.R/A"), "http://Q.R/A");
    EXPECT_EQ(ToHttpUrl("qvxold:q.r"), "http:q.r");
    EXPECT_EQ(ToHttpUrl("qvxold"), "http");
    EXPECT_EQ(ToHttpUrl(""), "http");
    EXPECT_EQ(ToHttpUrl("a:b:c"), "http:b:c");
}

TEST(UrlParts, SchemesAreComparedWithoutRegardToAsciiCase)
{
    EXPECT_TRUE(UrlStartsWithNoCase("QvXoLd://x", "qvxold:"));
    // A text shorter than the prefix is no match, even though all of it agrees.
    EXPECT_FALSE(UrlStartsWithNoCase("qvxol", "qvxold:"));
    EXPECT_TRUE(UrlEqualsNoCase("QVXAPP://MEMBERCLOSE/", "qvxapp://memberclose/"));
    EXPECT_FALSE(UrlEqualsNoCase("qvxapp://memberclose", "qvxapp://memberclose/"));
    // Bytes above ASCII are compared as they are.
    EXPECT_FALSE(UrlEqualsNoCase("\xc1", "\xe1"));
}

TEST(UrlParts, TheShellArgumentIsQuotedWhole)
{
    EXPECT_EQ(QuotedShellArgument("http://q.r/a?b=1&c=2"), "\"http://q.r/a?b=1&c=2\"");
    // A quote inside the address would end the quoted argument early, so the result is empty and
    // callers must take that as a refusal.
    EXPECT_EQ(QuotedShellArgument("http://q.r/\" -x"), "");
}

} // namespace
