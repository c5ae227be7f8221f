/*
 * Decides which addresses the program takes over instead of letting a pane navigate to them.
 * Intercept asks Handle: the old and new schemes are posted to the pane for Open to carry out
 * later, two fixed addresses become messages to the hall frame, a third is swallowed, and the rest
 * are left to the pane.
 */
#include "framework/CNavigateUrl.h"

#include "framework/UrlParts.h"

namespace {

constexpr char kOldScheme[] = "qvxold:";
constexpr char kNewScheme[] = "qvxnew:";
constexpr char kAppScheme[] = "qvxapp:";
constexpr char kChangeClothingUrl[] = "qvxapp://changeclothing/";
constexpr char kBecomeMemberUrl[] = "qvxapp://becomemember/";
constexpr char kMemberCloseUrl[] = "qvxapp://memberclose/";

} // namespace

CNavigateUrl::CNavigateUrl(std::string url, INavigateUrlPane& pane) : m_url(std::move(url)), m_pane(pane) {}

CNavigateUrl::~CNavigateUrl() = default;

bool CNavigateUrl::IsOldScheme() const
{
    return UrlStartsWithNoCase(m_url, kOldScheme);
}

bool CNavigateUrl::IsNewScheme() const
{
    return UrlStartsWithNoCase(m_url, kNewScheme);
}

bool CNavigateUrl::IsAppScheme() const
{
    return UrlStartsWithNoCase(m_url, kAppScheme);
}

bool CNavigateUrl::IsChangeClothing() const
{
    return UrlEqualsNoCase(m_url, kChangeClothingUrl);
}

bool CNavigateUrl::IsBecomeMember() const
{
    return UrlEqualsNoCase(m_url, kBecomeMemberUrl);
}

bool CNavigateUrl::IsMemberClose() const
{
    return UrlEqualsNoCase(m_url, kMemberCloseUrl);
}

NavigateHandling CNavigateUrl::Handle()
{
    // A failed post still counts as handled: the navigation is stopped, but the object stays with
    // Intercept, which then deletes it.
    if (IsOldScheme() || IsNewScheme())
        return m_pane.PostDeferredNavigation(this) ? NavigateHandling::kPosted : NavigateHandling::kHandled;
    if (IsChangeClothing()) {
        m_pane.PostToHallFrame(kMsgHallChangeClothing);
        return NavigateHandling::kHandled;
    }
    if (IsBecomeMember()) {
        m_pane.PostToHallFrame(kMsgHallBecomeMember);
        return NavigateHandling::kHandled;
    }
    if (IsMemberClose())
        return NavigateHandling::kHandled;
    return NavigateHandling::kNotHandled;
}

// The scheme picks the target: the browser for the new one, the pane for the old one. Both receive
// the converted address, and any other scheme opens nothing.
void CNavigateUrl::Open()
{
    const std::string url = ToHttp();
    if (IsNewScheme())
        m_pane.OpenInBrowser(url, true);
    else if (IsOldScheme())
        m_pane.NavigateInPane(url, true);
}

std::string CNavigateUrl::ToHttp() const
{
    return ToHttpUrl(m_url);
}

// Takes ownership in every case; unless the object was posted, it is deleted on return. True means
// the address was taken over, and a null pointer gives false.
bool CNavigateUrl::Intercept(std::unique_ptr<CNavigateUrl> url)
{
    if (!url)
        return false;
    switch (url->Handle()) {
    case NavigateHandling::kPosted:
        // The pane holds it now; its message deletes it.
        static_cast<void>(url.release());
        return true;
    case NavigateHandling::kHandled: return true;
    case NavigateHandling::kNotHandled: return false;
    }
    return false;
}

bool CNavigateUrl::Intercept(const std::string& url, INavigateUrlPane& pane)
{
    return Intercept(std::make_unique<CNavigateUrl>(url, pane));
}
