#pragma once
// The one way an address from outside (pages, the server, notices, chat) is
// opened: parsed, kept to http and https with a plain host, signed only for the
// hosts of the allow-list, then shown in a web pane or handed to the shell.
//
// The hall's signature is the user's proof of identity: it goes only to listed
// hosts. An address that asks for it with another host is opened without it.
// The shell and the signature come through functions, so that tests give their
// own and nothing here reaches the real shell.

#include <functional>
#include <string>
#include <string_view>

#include "controls/HostAllowList.h"
#include "framework/UrlParts.h"

// What was decided for one address.
struct UrlOpenDecision
{
    WebUrlError error = WebUrlError::kEmpty; // kNone: it may be opened
    bool signatureAdded = false;
    bool signatureWithheld = false; // asked for, but the host is not listed
    std::string url;                // the address to open (signature included); empty when refused
    std::string host;               // the parsed host with its port

    bool Allowed() const { return error == WebUrlError::kNone; }
};

class CUrlOpener
{
public:
    // The address with the hall's signature added (the hall's "uid=..&sign=..").
    using SignFunction = std::function<std::string(const std::string& url)>;
    // Opens a checked address in the user's browser; false when the shell could not.
    using ShellFunction = std::function<bool(const std::string& url)>;
    // Shows a checked address in a web pane.
    using NavigateFunction = std::function<void(const std::string& url)>;
    // Whether a host (lower case, with its port) is on the allow-list.
    using HostCheck = std::function<bool(const std::string& hostAndPort)>;

    CUrlOpener();

    // The allow-list settings: the list file and its key file (empty: the
    // default key file beside the program). Both are read for every address.
    void SetAllowListFile(const std::string& path) { m_allowList.SetListFile(path); }
    void SetAllowListKeyFile(const std::string& path) { m_allowList.SetKeyFile(path); }
    // In place of the list files; an empty function goes back to them.
    void SetHostCheck(HostCheck check) { m_hostCheck = std::move(check); }
    // None: addresses are never signed.
    void SetSignFunction(SignFunction sign) { m_sign = std::move(sign); }
    // None: nothing is handed to the shell.
    void SetShellFunction(ShellFunction shell) { m_shell = std::move(shell); }

    bool IsHostListed(const std::string& hostAndPort) const;

    // The checks and the signature, without opening anything. A signature that
    // would make the address too long, or that is more than a query added to
    // it, refuses the address.
    UrlOpenDecision Decide(std::string_view url, bool sign) const;
    // Decide, then the shell; a refused address or a shell that failed gives
    // false. Refusals are logged without the address.
    bool OpenInBrowser(std::string_view url, bool sign, UrlOpenDecision* decision = nullptr) const;
    // Decide, then navigate; false for a refused address.
    bool OpenInPane(std::string_view url, bool sign, const NavigateFunction& navigate,
                    UrlOpenDecision* decision = nullptr) const;

private:
    HostAllowList m_allowList;
    HostCheck m_hostCheck;
    SignFunction m_sign;
    ShellFunction m_shell;
};
