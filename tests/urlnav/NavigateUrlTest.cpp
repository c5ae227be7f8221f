/*
 * Checks how addresses of the qvxnew, qvxold and qvxapp schemes are turned into actions, and who
 * owns a navigation on the way. Handling a CNavigateUrl posts it to the pane, sends the hall a
 * message or leaves the address alone. FakePane records the outcome: a posted navigation waits in
 * deferred until a test calls Deliver, which opens it through a real CUrlOpener into the browser
 * or pane vector. A test must therefore call Deliver before it looks for an opened address there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/CDeferredNavigations.h"
#include "framework/CNavigateUrl.h"
#include "framework/UrlOpener.h"
#include "framework/UrlParts.h"
#include "tests/urlnav/AllowListFiles.h"

namespace {

using urlnavtest::AllowListFiles;

// A pane without a window: its posts are kept as the message queue would keep
// them, and what it opens goes through a real opener to noted functions.
class FakePane : public INavigateUrlPane {
public:
    FakePane()
    {
        opener.SetSignFunction([](const std::string& url) { return AppendQueryString(url, "uid=9&sign=s1"); });
        opener.SetShellFunction([this](const std::string& url) {
            browser.push_back(url);
            return true;
        });
    }

    bool PostDeferredNavigation(CNavigateUrl* url) override
    {
        // Refusing before Keep leaves the caller as owner. Once kept, the navigation belongs to
        // deferred, and posted holds no more than its address.
        if (!postsGo) return false;
        posted.push_back(url);
        deferred.Keep(url);
        return true;
    }
    void PostToHallFrame(uint32_t message) override { hall.push_back(message); }
    void OpenInBrowser(const std::string& url, bool sign) override { opener.OpenInBrowser(url, sign); }
    void NavigateInPane(const std::string& url, bool sign) override
    {
        opener.OpenInPane(url, sign, [this](const std::string& address) { pane.push_back(address); });
    }

    // Delivers every posted message, as the pane's window would.
    void Deliver()
    {
        // Take hands over ownership, so the navigation is deleted at the end of the if statement,
        // right after Open. An address that deferred does not hold gives null and is skipped.
        for (CNavigateUrl* url : posted)
            if (auto owned = deferred.Take(reinterpret_cast<uintptr_t>(url))) owned->Open();
        posted.clear();
    }

    CUrlOpener opener;
    bool postsGo = true;
    std::vector<CNavigateUrl*> posted;
    CDeferredNavigations deferred;
    std::vector<uint32_t> hall;
    std::vector<std::string> browser;
    std::vector<std::string> pane;
};

// A CNavigateUrl that tells when it is deleted.
class TrackedUrl : public CNavigateUrl {
public:
    TrackedUrl(std::string url, INavigateUrlPane& pane, int& deleted)
        : CNavigateUrl(std::move(url), pane), m_deleted(deleted)
    {
    }
    // The base destructor is virtual, so the count also rises when a unique_ptr to CNavigateUrl
    // frees the object.
    ~TrackedUrl() override { ++m_deleted; }

private:
    int& m_deleted;
};

class NavigateUrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This one entry covers subdomains too: w.q.r is signed below, evil.example is not.
        files.WriteList({"q.r"});
        pane.opener.SetAllowListFile(files.ListPath());
        pane.opener.SetAllowListKeyFile(files.KeyPath());
    }
    // Declared before pane and so destroyed after it: the folder outlives the opener that was
    // given its paths.
    AllowListFiles files;
    FakePane pane;
};

TEST_F(NavigateUrlTest, EachAddressIsClassifiedAndHandled)
{
    struct Case {
        const char* url;
        NavigateHandling handling;
        std::vector<uint32_t> hall;
    };
    // For a post the scheme up to its colon is enough, in any letter case: "QvXoLd:" is posted
    // with nothing behind it, while "qvxol:" is one letter short. The qvxapp commands must match
    // as whole addresses, and memberclose is handled without a message to the hall.
    const std::vector<Case> cases = {
        {"qvxnew://q.r/a", NavigateHandling::kPosted, {}},
        {"QVXNEW://Q.R/A", NavigateHandling::kPosted, {}},
        {"qvxold://q.r/a", NavigateHandling::kPosted, {}},
        {"QvXoLd:", NavigateHandling::kPosted, {}},
        {"qvxapp://changeclothing/", NavigateHandling::kHandled, {kMsgHallChangeClothing}},
        {"QVXAPP://ChangeClothing/", NavigateHandling::kHandled, {kMsgHallChangeClothing}},
        {"qvxapp://becomemember/", NavigateHandling::kHandled, {kMsgHallBecomeMember}},
        {"qvxapp://memberclose/", NavigateHandling::kHandled, {}},
        // Without the closing '/', or anything else of the scheme: the allow-list decides.
        {"qvxapp://changeclothing", NavigateHandling::kNotHandled, {}},
        {"qvxapp://becomemember/x", NavigateHandling::kNotHandled, {}},
        {"qvxapp://other/", NavigateHandling::kNotHandled, {}},
        {"http://q.r/", NavigateHandling::kNotHandled, {}},
        {"about:blank", NavigateHandling::kNotHandled, {}},
        {"qvxol://q.r/", NavigateHandling::kNotHandled, {}},
        {"", NavigateHandling::kNotHandled, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        pane.hall.clear();
        auto url = std::make_unique<CNavigateUrl>(c.url, pane);
        EXPECT_EQ(url->Handle(), c.handling);
        EXPECT_EQ(pane.hall, c.hall);
        if (c.handling == NavigateHandling::kPosted) {
            EXPECT_EQ(pane.posted.back(), url.get());
            static_cast<void>(url.release()); // the pane holds it now
        }
    }
    // Four rows of the table are kPosted. The addresses in posted are dropped together with the
    // list that owned the navigations.
    EXPECT_EQ(pane.deferred.Count(), 4u);
    pane.deferred.Clear();
    pane.posted.clear();
}

TEST_F(NavigateUrlTest, InterceptCancelsWhatItHandlesAndDeletesWhatItDoesNotPost)
{
    struct Case {
        const char* url;
        bool postsGo;
        bool cancelled;
        int deletedAtOnce;
    };
    // Just the first row leaves its navigation waiting in deferred. In the others Intercept still
    // owns the object when it returns, so the object is gone at once, whether or not the address
    // was cancelled.
    const Case cases[] = {
        {"qvxold://q.r/a", true, true, 0},
        {"qvxold://q.r/a", false, true, 1}, // a failed post is no leak
        {"qvxnew://q.r/a", false, true, 1},
        {"qvxapp://memberclose/", true, true, 1},
        {"qvxapp://becomemember/", true, true, 1},
        {"http://q.r/", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        int deleted = 0;
        pane.postsGo = c.postsGo;
        EXPECT_EQ(CNavigateUrl::Intercept(std::make_unique<TrackedUrl>(c.url, pane, deleted)), c.cancelled);
        EXPECT_EQ(deleted, c.deletedAtOnce);
        EXPECT_EQ(pane.deferred.Count(), c.deletedAtOnce ? 0u : 1u);
        // Must run within the loop, because the waiting navigation refers to this pass's deleted
        // counter. For rows without a post it does nothing and the count stays at 1.
        pane.Deliver();
        EXPECT_EQ(deleted, 1); // the message's receiver frees it
        EXPECT_EQ(pane.deferred.Count(), 0u);
    }
    EXPECT_FALSE(CNavigateUrl::Intercept(nullptr));
}

TEST_F(NavigateUrlTest, AnUpperCaseNewSchemeOpensItsSignedHttpFormInTheBrowser)
{
    EXPECT_TRUE(CNavigateUrl::Intercept("QVXNEW://Q.R/PAGE?a=1", pane));
    EXPECT_TRUE(pane.browser.empty()); // later, not inside the browser's event
    pane.Deliver();
    // Only the scheme is rewritten: host, path and query keep their capitals, and Q.R still
    // matches the entry q.r. The signature is joined with & because the address already has a
    // query.
    EXPECT_EQ(pane.browser, std::vector<std::string>{"http://Q.R/PAGE?a=1&uid=9&sign=s1"});
    EXPECT_TRUE(pane.pane.empty());
}

TEST_F(NavigateUrlTest, TheOldSchemeIsShownInThePaneSignedOnlyForAListedHost)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"qvxold://q.r/news", {"http://q.r/news?uid=9&sign=s1"}},
        {"qvxold://w.q.r/news#top", {"http://w.q.r/news?uid=9&sign=s1#top"}},
        {"qvxold://evil.example/steal", {"http://evil.example/steal"}},
        {"qvxold://q.r@evil.example/", {}},
        {"qvxold:javascript:alert(1)", {}},
        {"qvxold:file:///c:/x.exe", {}},
        {"qvxold:", {}},
    };
    for (const auto& [url, shown] : cases) {
        SCOPED_TRACE(url);
        pane.pane.clear();
        // True for the rows that show nothing as well: the address is cancelled here, and whether
        // it may be opened is decided later, in Deliver.
        EXPECT_TRUE(CNavigateUrl::Intercept(url, pane));
        pane.Deliver();
        EXPECT_EQ(pane.pane, shown);
    }
    EXPECT_TRUE(pane.browser.empty());
}

TEST_F(NavigateUrlTest, ANewSchemeAddressOverTheLimitIsNotOpened)
{
    // Its http form is two characters shorter: 1023 opens, 1024 does not.
    const std::string head = "qvxnew://w.r/?p=";
    // The head has 16 characters, so 1009 and then 1010 letters follow it. The host w.r is not
    // listed, so no signature adds to the length.
    EXPECT_TRUE(CNavigateUrl::Intercept(head + std::string(1025 - head.size(), 'a'), pane));
    EXPECT_TRUE(CNavigateUrl::Intercept(head + std::string(1026 - head.size(), 'a'), pane));
    pane.Deliver();
    ASSERT_EQ(pane.browser.size(), 1u);
    EXPECT_EQ(pane.browser[0].size(), 1023u);
}

TEST(DeferredNavigations, OnlyAKeptNavigationIsTakenAndWhatWaitsGoesWithTheList)
{
    FakePane pane;
    int deleted = 0;
    {
        CDeferredNavigations list;
        // Raw pointers, since Keep takes over ownership and the addresses serve below as message
        // values.
        auto* first = new TrackedUrl("qvxold://q.r/1", pane, deleted);
        auto* second = new TrackedUrl("qvxold://q.r/2", pane, deleted);
        list.Keep(first);
        list.Keep(second);
        list.Keep(nullptr);
        EXPECT_EQ(list.Count(), 2u);
        // A message from elsewhere names nothing of ours.
        EXPECT_EQ(list.Take(0), nullptr);
        EXPECT_EQ(list.Take(0x12345678), nullptr);
        // One byte beside a kept address is no match; the value has to be equal.
        EXPECT_EQ(list.Take(reinterpret_cast<uintptr_t>(first) + 1), nullptr);
        auto taken = list.Take(reinterpret_cast<uintptr_t>(first));
        EXPECT_EQ(taken.get(), first);
        EXPECT_EQ(list.Take(reinterpret_cast<uintptr_t>(first)), nullptr); // not twice
        taken.reset();
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(list.Count(), 1u);
    }
    // The first was freed by taken.reset(), the second by the list's destructor at the end of the
    // block.
    EXPECT_EQ(deleted, 2);
}

} // namespace
