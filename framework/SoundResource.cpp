#include "framework/SoundResource.h"

#include <windows.h>
#include <mmsystem.h>

bool PlaySoundResource(int id)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), "sound");
    if (!found)
        return false;
    HGLOBAL loaded = LoadResource(module, found);
    // A loaded resource stays mapped while the module is: safe for an asynchronous play.
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes || SizeofResource(module, found) == 0)
        return false;
    return sndPlaySoundA(static_cast<LPCSTR>(bytes), SND_ASYNC | SND_MEMORY | SND_NODEFAULT | SND_NOSTOP) != FALSE;
}
