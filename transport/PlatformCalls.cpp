// The only file of the library that talks to the operating system directly.
#include "transport/Platform.h"

#include <atomic>
#include <cstring>
#include <ctime>

#ifdef _WIN32
#include <windows.h>
#include <rpc.h>
#else
#include <cerrno>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool GetLocalDateTime(LocalDateTime& now)
{
    const std::time_t t = std::time(nullptr);
    std::tm parts{};
#ifdef _WIN32
    // localtime_s takes its arguments in the opposite order to localtime_r and returns 0 on
    // success, while localtime_r returns null on failure.
    if (localtime_s(&parts, &t) != 0)
        return false;
#else
    if (!localtime_r(&t, &parts))
        return false;
#endif
    // tm counts years from 1900 and months from 0, so 124 and 0 become year 2024, month 1.
    now.year = parts.tm_year + 1900;
    now.month = parts.tm_mon + 1;
    now.day = parts.tm_mday;
    now.hour = parts.tm_hour;
    now.minute = parts.tm_min;
    now.second = parts.tm_sec;
    return true;
}

bool GetModuleDirectory(std::string& directory)
{
    char path[4096];
#ifdef _WIN32
    // The limit passed is MAX_PATH, not the size of the array; a return equal to that limit means
    // the path was cut, so it is refused.
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return false;
    const size_t length = n;
#else
    // readlink neither terminates the text nor reports a cut. A result that fills the whole space
    // offered may be incomplete and counts as a failure; the length is carried on separately
    // because there is no terminator.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0 || size_t(n) >= sizeof(path) - 1)
        return false;
    const size_t length = size_t(n);
#endif
    // Walks back until cut stands just behind the last separator, which therefore stays in the
    // result: "/opt/app/run" has length 12, cut stops at 9 and the directory is "/opt/app/". A
    // path without a separator fails.
    size_t cut = length;
    while (cut > 0 && path[cut - 1] != '\\' && path[cut - 1] != '/')
        --cut;
    if (cut == 0)
        return false;
    directory.assign(path, cut);
    return true;
}

bool PathExists(const char* path, bool wantDirectory)
{
    if (!path || !*path)
        return false;
#ifdef _WIN32
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(path, &found);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // Only the attributes already copied into found are needed, so the search handle is closed at
    // once.
    FindClose(h);
    const bool isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
    struct stat st;
    if (stat(path, &st) != 0)
        return false;
    const bool isDirectory = S_ISDIR(st.st_mode);
#endif
    return isDirectory == wantDirectory;
}

bool FillRandomBytes(void* buffer, size_t n)
{
    if (!buffer)
        return false;
    uint8_t* out = static_cast<uint8_t*>(buffer);
#ifdef _WIN32
    // Each UUID gives up to 16 bytes, so a request for 40 takes 16, 16 and 8. On failure the
    // buffer may be partly filled; for n = 0 nothing is written and the result is true.
    while (n > 0) {
        UUID uuid;
        if (UuidCreate(&uuid) != RPC_S_OK)
            return false;
        const size_t take = n < sizeof(uuid) ? n : sizeof(uuid);
        std::memcpy(out, &uuid, take);
        out += take;
        n -= take;
    }
    return true;
#else
    while (n > 0) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // advances by what came and retries on EINTR.
        const ssize_t got = getrandom(out, n, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        out += got;
        n -= size_t(got);
    }
    return true;
#endif
}

#ifdef _WIN32

bool GetRtlVersion(WindowsVersionInfo& version)
{
    using RtlGetVersionProc = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    // ntdll is loaded in every Windows process; GetModuleHandle adds no reference, so there is
    // nothing to release.
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (!ntdll)
        return false;
    FARPROC proc = GetProcAddress(ntdll, "RtlGetVersion");
    if (!proc)
        return false;
    auto rtlGetVersion = reinterpret_cast<RtlGetVersionProc>(reinterpret_cast<void (*)()>(proc));
    OSVERSIONINFOEXW info{};
    // The size tells the call that the extended structure is passed, without which the product
    // type would not be filled in. The result is an NTSTATUS, where 0 is success.
    info.dwOSVersionInfoSize = sizeof(info);
    if (rtlGetVersion(&info) != 0)
        return false;
    version.major = info.dwMajorVersion;
    version.minor = info.dwMinorVersion;
    version.build = info.dwBuildNumber;
    version.platformId = info.dwPlatformId;
    version.productType = info.wProductType;
    version.hasProductType = true;
    return true;
}

uint32_t GetProductType()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return 0;
    char value[80] = {};
    // One byte is held back because a registry string may be stored without its terminator; the
    // last byte of value then still ends it for the comparisons.
    DWORD size = sizeof(value) - 1;
    DWORD type = 0;
    const LONG rc = RegQueryValueExA(key, "ProductType", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ)
        return 0;
    value[sizeof(value) - 1] = 0;
    if (lstrcmpiA(value, "WINNT") == 0)
        return kWinVerWorkstation;
    if (lstrcmpiA(value, "SERVERNT") == 0)
        return kWinVerServer;
    return 0;
}

bool GetWindowsVersionFlags(uint32_t& flags)
{
    // Zero means not computed yet. Threads that arrive together may each do the work, but each
    // stores its own complete result, so no lock is needed.
    static std::atomic<uint32_t> cached{0};
    const uint32_t known = cached.load();
    if (known) {
        flags = known;
        return true;
    }

    WindowsVersionInfo version;
    OSVERSIONINFOEXA extended{};
    extended.dwOSVersionInfoSize = sizeof(extended);
    // The extended structure is tried first because only it carries the product type. The cast
    // works since both structures begin with the same fields, and the size field tells them apart.
    bool haveExtended = GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&extended)) != 0;
    if (!haveExtended) {
        OSVERSIONINFOA basic{};
        basic.dwOSVersionInfoSize = sizeof(basic);
        if (!GetVersionExA(&basic))
            return false;
        version.major = basic.dwMajorVersion;
        version.minor = basic.dwMinorVersion;
        version.build = basic.dwBuildNumber;
        version.platformId = basic.dwPlatformId;
    } else {
        version.major = extended.dwMajorVersion;
        version.minor = extended.dwMinorVersion;
        version.build = extended.dwBuildNumber;
        version.platformId = extended.dwPlatformId;
        version.productType = extended.wProductType;
        version.hasProductType = true;
    }
    // GetVersionEx reports what the manifest allows; the true numbers come from ntdll.
    WindowsVersionInfo rtl;
    // Only the numbers and the platform are replaced. The product type stays as GetVersionEx left
    // it, so after the basic call the registry is still asked below. If this read fails, the
    // GetVersionEx numbers stand.
    if (GetRtlVersion(rtl)) {
        version.major = rtl.major;
        version.minor = rtl.minor;
        version.build = rtl.build;
        version.platformId = rtl.platformId;
    }
    // The R2 metric is asked only for version 5.2, the one it distinguishes.
    version.serverR2 = version.major == 5 && version.minor == 2 && GetSystemMetrics(SM_SERVERR2) != 0;
    const uint32_t registry = version.hasProductType ? 0 : GetProductType();
    const uint32_t computed = ComputeWindowsVersionFlags(version, registry);
    cached.store(computed);
    flags = computed;
    return true;
}

#else

bool GetRtlVersion(WindowsVersionInfo&)
{
    return false;
}

uint32_t GetProductType()
{
    return kWinVerWorkstation;
}

bool GetWindowsVersionFlags(uint32_t& flags)
{
    flags = kFixedWindowsVersionFlags;
    return true;
}

#endif
