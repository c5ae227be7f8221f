#pragma once
// One address that a web pane is about to go to, classified by the program's
// own schemes: "qvxnew:" opens its http form in the user's browser, "qvxold:"
// shows it in the pane, both signed and both later, through a posted message;
// three "qvxapp:" addresses ask the hall for its clothing or membership pages.

#include <cstdint>
#include <memory>
#include <string>

class CNavigateUrl;

// The pane's deferred navigation: wParam the posted CNavigateUrl.
constexpr uint32_t kMsgDeferredNavigate = 0x0400 + 33209;
// To the hall's frame window: wParam the user's id, lParam 0.
constexpr uint32_t kMsgHallChangeClothing = 0x0400 + 33519;
constexpr uint32_t kMsgHallBecomeMember = 0x0400 + 33520;

// What a CNavigateUrl needs of the pane it belongs to.
class INavigateUrlPane
{
public:
    // Posts the deferred navigation of url to the pane. True when the post went:
    // the pane then holds url until the message runs it. False: the caller keeps it.
    virtual bool PostDeferredNavigation(CNavigateUrl* url) = 0;
    // Posts message to the hall's frame window with the user's id.
    virtual void PostToHallFrame(uint32_t message) = 0;
    // Through the URL opener: the user's browser, or the pane itself.
    virtual void OpenInBrowser(const std::string& url, bool sign) = 0;
    virtual void NavigateInPane(const std::string& url, bool sign) = 0;

protected:
    ~INavigateUrlPane() = default;
};

enum class NavigateHandling
{
    kNotHandled, // the navigation goes on to the allow-list check
    kHandled,    // cancelled; the object is no longer needed
    kPosted,     // cancelled; the object belongs to the posted message
};

class CNavigateUrl
{
public:
    CNavigateUrl(std::string url, INavigateUrlPane& pane);
    virtual ~CNavigateUrl();
    CNavigateUrl(const CNavigateUrl&) = delete;
    CNavigateUrl& operator=(const CNavigateUrl&) = delete;

    const std::string& GetUrl() const { return m_url; }

    virtual bool IsOldScheme() const;
    virtual bool IsNewScheme() const;
    virtual bool IsAppScheme() const;
    // Decides what becomes of the navigation; see NavigateHandling. A deferred
    // navigation whose post fails is handled all the same (and not posted).
    virtual NavigateHandling Handle();
    // The deferred navigation: the http form, signed, in the browser or the pane.
    virtual void Open();
    virtual std::string ToHttp() const;

    // The whole address equals "qvxapp://changeclothing/" (and so on), any case.
    bool IsChangeClothing() const;
    bool IsBecomeMember() const;
    bool IsMemberClose() const;

    // Before a navigation: Handle, then the object is deleted unless it was
    // posted. True when the navigation is to be cancelled.
    static bool Intercept(std::unique_ptr<CNavigateUrl> url);
    static bool Intercept(const std::string& url, INavigateUrlPane& pane);

private:
    std::string m_url;
    INavigateUrlPane& m_pane;
};
