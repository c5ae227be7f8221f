/*
 * Takes web addresses apart and builds new ones from their pieces. ParseWebUrl works from left to
 * right: it fixes the scheme, cuts out the authority up to the first separator, splits off the
 * port, then checks the host and the rest with the small predicates above it. The first check that
 * fails names the error. The other functions work on plain text and do not parse, so their callers
 * must have an address checked where that matters.
 */
#include "framework/UrlParts.h"

#include "controls/Cp936Text.h"

namespace {

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool IsHostChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Labels of letters, digits, '-' and '_' between single dots.
bool IsPlainHost(std::string_view host)
{
    // True while the current label has at least one character. "a..b" fails at the second dot;
    // "a." and an empty host fail at the end, where no label is open.
    bool labelOpen = false;
    for (char c : host) {
        if (c == '.') {
            if (!labelOpen)
                return false;
            labelOpen = false;
        } else if (IsHostChar(c)) {
            labelOpen = true;
        } else {
            return false;
        }
    }
    return labelOpen;
}

bool IsPort(std::string_view digits)
{
    // Five digits at most keep the value at 99999 or below, so it cannot overflow before the range
    // test. Leading zeros pass: "00080" counts as 80, while "65536" is refused.
    if (digits.empty() || digits.size() > 5)
        return false;
    long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

// Nothing that ends an argument, starts a tag or is taken for a separator.
bool IsSafeRest(std::string_view rest)
{
    for (size_t at = 0; at < rest.size();) {
        const size_t n = Cp936CharLength(rest, at);
        const unsigned char c = static_cast<unsigned char>(rest[at]);
        // Only single-byte characters are tested. In code page 936 the second byte of a character
        // may be 0x5C, the code of '\', and must not get the address refused.
        if (n == 1 && (c <= 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\'))
            return false;
        at += n;
    }
    return true;
}

} // namespace

bool UrlStartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (LowerAscii(text[i]) != LowerAscii(prefix[i]))
            return false;
    return true;
}

bool UrlEqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && UrlStartsWithNoCase(a, b);
}

WebUrlError ParseWebUrl(std::string_view url, WebUrl& out)
{
    // Emptied before any check, so each error return leaves it empty; the parts are gathered in a
    // separate object until all checks pass. url must not view a string held by out.
    out = WebUrl();
    if (url.empty())
        return WebUrlError::kEmpty;
    if (url.size() > kMaxUrlLength)
        return WebUrlError::kTooLong;
    WebUrl parsed;
    size_t at = 0;
    if (UrlStartsWithNoCase(url, "http://")) {
        parsed.scheme = "http";
        at = 7;
    } else if (UrlStartsWithNoCase(url, "https://")) {
        parsed.scheme = "https";
        at = 8;
    } else {
        return WebUrlError::kScheme;
    }
    // None of these can be the trail byte of a double-byte character.
    size_t end = url.find_first_of("/?#\\", at);
    if (end == std::string_view::npos)
        end = url.size();
    std::string_view authority = url.substr(at, end - at);
    if (authority.empty())
        return WebUrlError::kNoHost;
    const size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
        // Everything after the first ':' must be a port, so "user:pw@host" gives kBadPort, as does
        // "h:" with no digits. When nothing stands before the colon, the missing host is reported
        // instead.
        if (!IsPort(authority.substr(colon + 1)))
            return colon == 0 ? WebUrlError::kNoHost : WebUrlError::kBadPort;
        parsed.port.assign(authority.substr(colon + 1));
        authority = authority.substr(0, colon);
    }
    if (authority.empty())
        return WebUrlError::kNoHost;
    if (!IsPlainHost(authority))
        return WebUrlError::kBadHost;
    const std::string_view rest = url.substr(end);
    if (!IsSafeRest(rest))
        return WebUrlError::kBadText;
    parsed.host.assign(authority);
    // Lower case gives the allow-list one spelling to compare; the rest keeps its case, since
    // paths may depend on it.
    Cp936LowerAscii(parsed.host);
    parsed.rest.assign(rest);
    out = std::move(parsed);
    return WebUrlError::kNone;
}

const char* WebUrlErrorText(WebUrlError error)
{
    switch (error) {
    case WebUrlError::kNone: return "none";
    case WebUrlError::kEmpty: return "empty address";
    case WebUrlError::kTooLong: return "address too long";
    case WebUrlError::kScheme: return "not an http or https address";
    case WebUrlError::kNoHost: return "no host";
    case WebUrlError::kBadHost: return "host with characters a host cannot hold";
    case WebUrlError::kBadPort: return "bad port";
    case WebUrlError::kBadText: return "characters an address cannot hold";
    }
    return "unknown";
}

std::string ToHttpUrl(std::string_view url)
{
    const size_t colon = url.find(':');
    std::string out = "http";
    if (colon != std::string_view::npos)
        out.append(url.substr(colon));
    return out;
}

std::string AppendQueryString(std::string_view url, std::string_view query)
{
    if (query.empty())
        return std::string(url);
    const size_t hash = url.find('#');
    const std::string_view base = url.substr(0, hash);
    const std::string_view fragment = hash == std::string_view::npos ? std::string_view() : url.substr(hash);
    std::string out;
    out.reserve(url.size() + query.size() + 1);
    out.append(base);
    out.push_back(base.find('?') == std::string_view::npos ? '?' : '&');
    out.append(query);
    out.append(fragment);
    return out;
}

std::string QuotedShellArgument(std::string_view url)
{
    // An empty url still gives two quotes, so an empty result always means refusal;
    // ShellOpenWebUrl relies on that.
    if (url.find('"') != std::string_view::npos)
        return std::string();
    std::string out;
    out.reserve(url.size() + 2);
    out.push_back('"');
    out.append(url);
    out.push_back('"');
    return out;
}
