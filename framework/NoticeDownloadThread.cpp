/*
 * Carries a notice from the server to the frame in three steps. MakeNoticeJob works out the
 * address and the local file, StartNoticeDownload hands the job to a thread that runs
 * RunNoticeDownload, and TakeNoticeText reads the file back and removes it. The job's done flag
 * links the last two steps: it goes up only after the complete file is closed, and TakeNoticeText
 * reads nothing without it.
 */
#include "framework/NoticeDownloadThread.h"

#include <cstring>
#include <vector>

#include "framework/AppPaths.h"
#include "framework/NoticeDownload.h"
#include "platform/CInternetSession.h"
#include "transport/Log.h"

namespace {

constexpr DWORD kNoticeTimeoutMs = 15000;

// Shared by all jobs of the process; atomic, so jobs made at the same time still get different
// numbers.
std::atomic<uint32_t> g_serial{0};

template <size_t N>
void CopyField(char (&field)[N], const std::string& text)
{
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

DWORD WINAPI NoticeThreadProc(LPVOID parameter)
{
    // The heap holder carries one reference across CreateThread. Copying it before the delete
    // keeps the job alive for as long as this function runs.
    auto* holder = static_cast<NoticeJobPtr*>(parameter);
    NoticeJobPtr job = *holder;
    delete holder;
    RunNoticeDownload(*job);
    // Goes up after a failure too; done tells whether the notice is there. It is set before the
    // post, so whoever handles the message finds it set. The message carries a bare address and no
    // reference of its own.
    job->finished = true;
    // The frame may be gone: then nobody takes the message, and the job goes with
    // the last of its owners.
    if (job->frame && IsWindow(job->frame))
        PostMessageA(job->frame, WM_NOTICE_DOWNLOADED, reinterpret_cast<WPARAM>(job.get()), 0);
    return 0;
}

}  // namespace

NoticeJobPtr MakeNoticeJob(HWND frame, const RoomInfoBlock& room, int32_t gameId)
{
    const std::string path = NoticePath(gameId);
    const std::string url = NoticeUrl(room.noticeHost, path);
    const std::string temp = GetTempDir();
    if (url.empty() || temp.empty())
        return nullptr;
    auto job = std::make_shared<NoticeDownloadJob>();
    job->frame = frame;
    std::memcpy(job->host, room.noticeHost, sizeof(job->host));
    job->host[sizeof(job->host) - 1] = 0;
    CopyField(job->path, path);
    const std::string local =
        NoticeLocalFile(temp, room.noticeFileKey, gameId, GetCurrentProcessId(), ++g_serial);
    // CopyField would cut a longer name, and a cut name would mean a different file, so the job is
    // given up.
    if (local.size() >= sizeof(job->localFile))
        return nullptr;
    CopyField(job->localFile, local);
    job->url = url;
    return job;
}

bool StartNoticeDownload(const NoticeJobPtr& job)
{
    if (!job)
        return false;
    auto* holder = new NoticeJobPtr(job);
    HANDLE thread = CreateThread(nullptr, 0, NoticeThreadProc, holder, 0, nullptr);
    if (!thread) {
        // The thread never ran, so the holder still belongs to this function.
        delete holder;
        job->finished = true;
        return false;
    }
    CloseHandle(thread);
    return true;
}

bool RunNoticeDownload(NoticeDownloadJob& job)
{
    CInternetSession session;
    if (!session.IsOpen())
        return false;
    // Set on the session before OpenURL, because the handle opened from it takes over these
    // limits.
    session.SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, kNoticeTimeoutMs);
    session.SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, kNoticeTimeoutMs);
    std::unique_ptr<CInternetFile> remote = session.OpenURL(
        job.url.c_str(), INTERNET_FLAG_TRANSFER_BINARY | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE);
    if (!remote) {
        LogWrite("Notice not fetched: error %lu", GetLastError());
        return false;
    }
    DWORD status = 0;
    // A status that cannot be read does not end the download; the start tag check still decides
    // about the content.
    if (remote->QueryInfoStatusCode(status) && status != 200) {
        LogWrite("Notice not fetched: status %lu", status);
        return false;
    }
    // A new file of the job's own: one left by anybody else is never written through.
    HANDLE file = CreateFileA(job.localFile, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        LogWrite("Notice not kept: the local file cannot be made (%lu)", GetLastError());
        return false;
    }
    CNoticeReceiver receiver;
    char block[kNoticeBlockBytes];
    NoticeProgress progress = NoticeProgress::kMore;
    while (progress == NoticeProgress::kMore) {
        const int n = remote->Read(block, sizeof(block));
        if (n < 0)
            break;
        // Take judges a block before it is written, so a refused one never reaches the file. It
        // also needs the final read of 0 bytes to report kDone. A failed read or write leaves
        // progress at kMore, which counts as a failure after the loop.
        progress = receiver.Take(block, size_t(n));
        DWORD written = 0;
        if (progress == NoticeProgress::kMore &&
            (!WriteFile(file, block, DWORD(n), &written, nullptr) || written != DWORD(n)))
            break;
    }
    if (progress == NoticeProgress::kDone)
        SetEndOfFile(file);
    // The file was opened without sharing, so it must be closed before it can be deleted below or
    // opened again by TakeNoticeText.
    CloseHandle(file);
    if (progress != NoticeProgress::kDone) {
        LogWrite("Notice dropped: %s", progress == NoticeProgress::kNotNotice ? "not a notice"
                                       : progress == NoticeProgress::kTooLong  ? "too long"
                                                                               : "read failed");
        DeleteFileA(job.localFile);
        return false;
    }
    job.done = 1;
    LogWrite("Notice fetched: %u bytes", unsigned(receiver.Received()));
    return true;
}

bool TakeNoticeText(const NoticeDownloadJob& job, std::string& text)
{
    text.clear();
    if (!job.done) {
        DeleteFileA(job.localFile);
        return false;
    }
    HANDLE file = CreateFileA(job.localFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool read = false;
    LARGE_INTEGER size = {};
    // The limit also keeps the size within the DWORD that ReadFile takes.
    if (GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= LONGLONG(kNoticeMaxBytes)) {
        std::vector<char> data(size_t(size.QuadPart));
        DWORD got = 0;
        if (data.empty() || (ReadFile(file, data.data(), DWORD(data.size()), &got, nullptr) && got == data.size())) {
            text = NoticeText(data.data(), data.size());
            read = true;
        }
    }
    CloseHandle(file);
    DeleteFileA(job.localFile);
    return read;
}
