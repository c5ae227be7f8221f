#pragma once
#include <windows.h>
#include <wininet.h>
#include <memory>
#include "platform/CInternetFile.h"

// A WinInet session (InternetOpen) for downloads by URL. One session per
// thread that downloads; closed by Close or the destructor, after its files.
class CInternetSession {
public:
    // agent null: the program's name. access: INTERNET_OPEN_TYPE_PRECONFIG
    // takes the system's proxy settings.
    explicit CInternetSession(LPCSTR agent = nullptr, DWORD access = INTERNET_OPEN_TYPE_PRECONFIG);
    ~CInternetSession();
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;

    BOOL IsOpen() const { return m_hSession != nullptr; }
    // Opens an "http://" or "https://" URL with the INTERNET_FLAG_* flags
    // (e.g. INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE); null on a
    // failure, with the platform's error in GetLastError. Other schemes are
    // refused (ERROR_INTERNET_UNRECOGNIZED_SCHEME). An HTTP answer that is not
    // a success still opens: ask the file's status code.
    std::unique_ptr<CInternetFile> OpenURL(LPCSTR url, DWORD flags = INTERNET_FLAG_TRANSFER_BINARY,
                                           LPCSTR headers = nullptr);
    // INTERNET_OPTION_* with a number (e.g. the connect and receive time-outs in ms).
    BOOL SetOption(DWORD option, DWORD value);
    void Close();

private:
    HINTERNET m_hSession = nullptr;
};
