#pragma once
// What the framework's own dialogs (countdown boxes, the waiting dialog and the
// watch-request popup) ask of the application. The application derives from
// IDialogHost and installs itself once at start-up, before the communication
// thread starts; until then, and in programs without an application, the
// defaults below answer. The waiting dialog calls GetSkinPath and the two
// signature calls on the communication thread.

#include <windows.h>
// GetUserName below is the player records' call, not the system's macro.
#undef GetUserName

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/HallRecords.h"

class IDialogHost {
public:
    virtual ~IDialogHost() = default;

    // The window title of the launch line; empty keeps a box's own caption.
    virtual std::string GetWindowTitle() { return {}; }
    // The URL with the hall signature added when sign is set.
    virtual std::string AddHallSign(const std::string& url, bool /*sign*/) { return url; }
    // ShellExecute of file with its parameters (verb null: the default verb).
    virtual INT_PTR ShellExecute(const char* verb, const char* file, const char* parameters, int show);

    // The full path of the chosen skin's skin.ini; empty for none.
    virtual std::string GetSkinPath() { return {}; }
    // Deciphers a hall payload (length a multiple of 16) into out, as long as
    // the payload; false when it cannot (no hall key).
    virtual bool DecipherHallRecord(const void* /*in*/, size_t /*length*/, void* /*out*/) { return false; }
    // The deciphered answer to a signature request.
    virtual void OnHallSignAnswer(const HallSignAnswer& /*answer*/) {}
    // Whether a record's sender (WM_COPYDATA's wParam) is the hall's window. The
    // defaults decipher nothing, so they take no record whatever the sender.
    virtual bool IsHallSender(WPARAM /*sender*/) { return true; }

    // A user's name and portrait number from the player records; empty or -1
    // when no record has the id.
    virtual std::string GetUserName(int32_t /*userId*/) { return {}; }
    virtual int GetUserPortrait(int32_t /*userId*/) { return -1; }
    // The hall's portrait folder, ending in '\'; empty when unknown.
    virtual std::string GetPortraitDir();
};

// Never null: the installed host, else one with the defaults.
IDialogHost& GetDialogHost();
// host null: back to the defaults.
void SetDialogHost(IDialogHost* host);
