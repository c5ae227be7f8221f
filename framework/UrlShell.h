#pragma once
// The application's side of the URL opener: the shell that opens a checked
// address in the user's browser, and the hall's signature.

#include <string>

class CUrlOpener;

// "iexplore" with the address as its one quoted argument; when the shell cannot
// run it, the shell's "open" of the address itself. Through the dialog host's
// ShellExecute. True when either answered above 32.
bool ShellOpenWebUrl(const std::string& url);

// The application's signature (the dialog host's AddHallSign) and ShellOpenWebUrl.
void UseApplicationUrlFunctions(CUrlOpener& opener);

// The application's one opener of addresses from outside (pages, the server,
// notices, chat): the application's functions, and the hall's advert domain
// file with the default key file as its allow-list.
CUrlOpener& GetApplicationUrlOpener();
