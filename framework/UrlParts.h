#pragma once
// Web addresses as the client takes them apart before opening one: the scheme,
// the host and what follows it, the query joining and the shell's argument.
// Every address that comes from outside (pages, the server, notices, chat) is
// parsed here before a browser or the shell sees it.

#include <cstddef>
#include <string>
#include <string_view>

// The longest address that is opened; a longer one is refused, never cut.
constexpr size_t kMaxUrlLength = 1023;

// Why an address is not a web address that may be opened.
enum class WebUrlError
{
    kNone,
    kEmpty,
    kTooLong,     // more than kMaxUrlLength characters
    kScheme,      // not http: or https: followed by "//"
    kNoHost,      // nothing between "//" and the path
    kBadHost,     // a character outside letters, digits, '-', '_' and '.' ('@' among them), or an empty label
    kBadPort,     // a port that is not 1..65535 in decimal
    kBadText,     // a control character, blank, '"', '<', '>' or '\' after the host
};

// A parsed http or https address.
struct WebUrl
{
    std::string scheme; // "http" or "https"
    std::string host;   // in lower case, without the port
    std::string port;   // the digits after ':', empty for none
    std::string rest;   // from the first '/', '?' or '#' after the host on, as written

    // The host as the allow-list names it: with ":port" when there is one.
    std::string HostAndPort() const { return port.empty() ? host : host + ":" + port; }
};

// Takes an address apart; kNone fills out, anything else leaves it empty.
WebUrlError ParseWebUrl(std::string_view url, WebUrl& out);

// The words that name each error in the log.
const char* WebUrlErrorText(WebUrlError error);

// ASCII letters compared without regard to case; other bytes exactly.
bool UrlStartsWithNoCase(std::string_view text, std::string_view prefix);
bool UrlEqualsNoCase(std::string_view a, std::string_view b);

// "http" and the address from its first ':' on: the scheme name replaced and the
// rest kept; "http" alone for an address without ':'.
std::string ToHttpUrl(std::string_view url);

// The address with a query added: unchanged for an empty query; else joined with
// '?' when the address has no query yet and with '&' when it has. A fragment
// ("#...") stays last, so the query still reaches the server.
std::string AppendQueryString(std::string_view url, std::string_view query);

// The address in double quotes, as one argument of a command line; empty when
// the address itself holds a '"' (a parsed address never does).
std::string QuotedShellArgument(std::string_view url);
