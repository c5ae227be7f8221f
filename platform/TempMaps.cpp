/*
 * Keeps a per-thread list of cleaner functions and runs them in registration order to free
 * temporary wrappers.
 */
#include "platform/TempMaps.h"

#include <vector>

namespace {

std::vector<void (*)()>& Cleaners()
{
    thread_local std::vector<void (*)()> cleaners;
    return cleaners;
}

} // namespace

void RegisterTempMapCleaner(void (*cleaner)())
{
    Cleaners().push_back(cleaner);
}

void DeleteTempMaps()
{
    for (auto cleaner : Cleaners()) cleaner();
}
