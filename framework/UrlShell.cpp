#include "framework/UrlShell.h"

#include <windows.h>

#include <vector>

#include "framework/AppPaths.h"
#include "framework/DialogHost.h"
#include "framework/UrlOpener.h"
#include "framework/UrlParts.h"

bool ShellOpenWebUrl(const std::string& url)
{
    // Only parsed http and https addresses come here; a quote would end the argument.
    const std::string argument = QuotedShellArgument(url);
    if (argument.empty())
        return false;
    IDialogHost& host = GetDialogHost();
    if (host.ShellExecute(nullptr, "iexplore", argument.c_str(), SW_SHOWNORMAL) > 32)
        return true;
    return host.ShellExecute("open", url.c_str(), nullptr, SW_SHOWNORMAL) > 32;
}

void UseApplicationUrlFunctions(CUrlOpener& opener)
{
    opener.SetSignFunction([](const std::string& url) { return GetDialogHost().AddHallSign(url, true); });
    opener.SetShellFunction(ShellOpenWebUrl);
}

CUrlOpener& GetApplicationUrlOpener()
{
    static CUrlOpener opener = [] {
        CUrlOpener made;
        UseApplicationUrlFunctions(made);
        // The hall's folder is looked up for every address: it is known only once
        // the hall's settings can be read.
        made.SetHostCheck([](const std::string& host) {
            HostAllowList list;
            list.SetListFile(GetAdvertDomainFile());
            std::vector<std::string> hosts;
            return list.LoadAllowList(hosts) > 0 && IsHostListed(host, hosts);
        });
        return made;
    }();
    return opener;
}
