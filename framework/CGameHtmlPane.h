#pragma once
// The framework's web pane: before every navigation it looks for the program's
// own schemes. "qvxnew:" and "qvxold:" addresses are opened later, signed for
// listed hosts only, in the user's browser or in the pane; the clothing and
// membership addresses of "qvxapp:" are passed on to the hall; every other
// address goes to the allow-list filter.

#include <cstdint>
#include <functional>
#include <string>

#include "controls/CHtmlCtrl.h"
#include "framework/CDeferredNavigations.h"
#include "framework/CNavigateUrl.h"
#include "framework/UrlOpener.h"

constexpr UINT WM_DEFERRED_NAVIGATE = WM_USER + 33209; // wParam: the CNavigateUrl, kept by the pane
constexpr UINT WM_HALL_CHANGE_CLOTHING = WM_USER + 33519;
constexpr UINT WM_HALL_BECOME_MEMBER = WM_USER + 33520;
static_assert(WM_DEFERRED_NAVIGATE == kMsgDeferredNavigate);
static_assert(WM_HALL_CHANGE_CLOTHING == kMsgHallChangeClothing && WM_HALL_BECOME_MEMBER == kMsgHallBecomeMember);

// The class of the hall's frame window.
constexpr char kHallFrameClassName[] = "ZivaVuzoZirud";

class CGameHtmlPane : public CHtmlCtrl, protected INavigateUrlPane {
public:
    // Posts a message to the hall's frame window; false when it did not go.
    using HallPostFunction = std::function<BOOL(UINT message, WPARAM wp, LPARAM lp)>;

    CGameHtmlPane();
    ~CGameHtmlPane() override;

    // The opener of every address the pane opens; null: the application's.
    void SetUrlOpener(CUrlOpener* opener) { m_opener = opener; }
    CUrlOpener& GetUrlOpener();
    // Null: the window of class kHallFrameClassName, when there is one.
    void SetHallPost(HallPostFunction post) { m_hallPost = std::move(post); }
    // Where the user's id comes from; null: the application.
    void SetUserIdSource(std::function<int32_t()> source) { m_userId = std::move(source); }

    size_t DeferredCount() const { return m_deferred.Count(); }

    void OnBeforeNavigate2(LPCSTR url, DWORD flags, LPCSTR targetFrame, std::vector<BYTE>& postData,
                           LPCSTR headers, BOOL* cancel) override;
    // WM_DEFERRED_NAVIGATE: runs the navigation it names and frees it; a value
    // that names none of the pane's is ignored. Answers 0.
    LRESULT OnDeferredNavigate(WPARAM wp);

    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

protected:
    // INavigateUrlPane
    bool PostDeferredNavigation(CNavigateUrl* url) override;
    void PostToHallFrame(uint32_t message) override;
    void OpenInBrowser(const std::string& url, bool sign) override;
    void NavigateInPane(const std::string& url, bool sign) override;

private:
    CUrlOpener* m_opener = nullptr;
    HallPostFunction m_hallPost;
    std::function<int32_t()> m_userId;
    CDeferredNavigations m_deferred;
};
