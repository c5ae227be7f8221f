/*
 * Decides whether and in what form an address may be opened, then passes it to the shell or to a
 * pane. Both opening methods go through Decide, which parses the address, signs it only for a
 * listed host, and parses the signed text again before accepting it. They use only the address
 * that Decide returns, never the caller's text. The host check, the signer and the shell are
 * replaceable functions, and each may be unset.
 */
#include "framework/UrlOpener.h"

#include <vector>

#include "transport/Log.h"

namespace {

// Whether signed is url with only a query added (before a fragment, if any).
bool OnlyAddsAQuery(const std::string& url, const std::string& signedUrl)
{
    const size_t hash = url.find('#');
    const std::string_view base = std::string_view(url).substr(0, hash);
    const std::string_view fragment =
        hash == std::string::npos ? std::string_view() : std::string_view(url).substr(hash);
    const std::string_view s(signedUrl);
    // Keeps base and fragment from overlapping in signed, and the size subtractions below from
    // wrapping.
    if (s.size() < base.size() + fragment.size())
        return false;
    if (s.substr(0, base.size()) != base || s.substr(s.size() - fragment.size()) != fragment)
        return false;
    const std::string_view added = s.substr(base.size(), s.size() - base.size() - fragment.size());
    // A '#' in the added part would start the fragment early and cut off whatever follows it from
    // the query.
    return added.find('#') == std::string_view::npos;
}

} // namespace

CUrlOpener::CUrlOpener() = default;

bool CUrlOpener::IsHostListed(const std::string& hostAndPort) const
{
    // A host check that is set replaces the list files completely; they are not consulted even
    // when it says no.
    if (m_hostCheck)
        return m_hostCheck(hostAndPort);
    std::vector<std::string> list;
    // A list that fails to load or is empty lists no host, so signatures are withheld rather than
    // given out.
    if (m_allowList.LoadAllowList(list) <= 0)
        return false;
    return ::IsHostListed(hostAndPort, list);
}

UrlOpenDecision CUrlOpener::Decide(std::string_view url, bool sign) const
{
    UrlOpenDecision decision;
    WebUrl parts;
    decision.error = ParseWebUrl(url, parts);
    if (!decision.Allowed())
        return decision;
    decision.host = parts.HostAndPort();
    std::string opened(url);
    if (sign && m_sign) {
        // The host is checked before m_sign runs, so no signature is even made for a host that is
        // not listed. The address itself is still allowed, unsigned.
        if (!IsHostListed(decision.host)) {
            decision.signatureWithheld = true;
        } else {
            std::string signedUrl = m_sign(opened);
            WebUrl signedParts;
            // Signing lengthens the address, so one that fitted kMaxUrlLength before may now be
            // refused as too long.
            const WebUrlError error = ParseWebUrl(signedUrl, signedParts);
            if (error != WebUrlError::kNone) {
                decision.error = error;
                decision.host.clear();
                return decision;
            }
            if (signedParts.scheme != parts.scheme || signedParts.HostAndPort() != decision.host ||
                !OnlyAddsAQuery(opened, signedUrl)) {
                decision.error = WebUrlError::kBadText;
                decision.host.clear();
                return decision;
            }
            opened = std::move(signedUrl);
            decision.signatureAdded = true;
        }
    }
    decision.url = std::move(opened);
    return decision;
}

bool CUrlOpener::OpenInBrowser(std::string_view url, bool sign, UrlOpenDecision* decision) const
{
    UrlOpenDecision made = Decide(url, sign);
    bool opened = false;
    if (!made.Allowed()) {
        LogWrite("address not opened: %s", WebUrlErrorText(made.error));
    } else {
        if (made.signatureWithheld)
            LogWrite("address opened without the signature: host %s is not listed", made.host.c_str());
        // An unset shell function counts as a failed open.
        opened = m_shell && m_shell(made.url);
        if (!opened)
            LogWrite("the shell did not open an address of host %s", made.host.c_str());
    }
    // The decision is moved out only here, after its last use above, and is filled for refused
    // addresses too.
    if (decision)
        *decision = std::move(made);
    return opened;
}

bool CUrlOpener::OpenInPane(std::string_view url, bool sign, const NavigateFunction& navigate,
                            UrlOpenDecision* decision) const
{
    UrlOpenDecision made = Decide(url, sign);
    bool opened = false;
    if (!made.Allowed()) {
        LogWrite("address not shown: %s", WebUrlErrorText(made.error));
    } else {
        if (made.signatureWithheld)
            LogWrite("address shown without the signature: host %s is not listed", made.host.c_str());
        // Navigation reports no result, so true means that navigate was called, not that the page
        // loaded. An empty function gives false.
        if (navigate) {
            navigate(made.url);
            opened = true;
        }
    }
    if (decision)
        *decision = std::move(made);
    return opened;
}
