#pragma once
// The room's notice fetched on a short thread of its own through the layer's
// Internet session and written to the job's own file in the temporary folder;
// the thread then posts the job back to the frame with WM_NOTICE_DOWNLOADED.
// A job is shared by the frame and its thread and lives until both are done
// with it, so a frame destroyed before the download ends leaves the thread a
// valid job. The frame takes a message's job only by finding its address among
// its own jobs.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/HallRecords.h"

constexpr UINT WM_NOTICE_DOWNLOADED = WM_USER + 33303;  // wParam: the job

struct NoticeDownloadJob {
    HWND frame = nullptr;
    std::atomic<int32_t> done{0};  // set by the thread once the whole file is written
    char host[64] = {};
    char path[260] = {};
    char localFile[260] = {};
    std::string url;               // the checked address made of host and path
    std::atomic<bool> finished{false};  // the thread has ended its work
};
using NoticeJobPtr = std::shared_ptr<NoticeDownloadJob>;

// A job for the room's notice, or null when the room names no usable host.
NoticeJobPtr MakeNoticeJob(HWND frame, const RoomInfoBlock& room, int32_t gameId);

// Starts the thread; false when it could not start (the job is then finished).
bool StartNoticeDownload(const NoticeJobPtr& job);

// The download itself, on the calling thread: true when the whole notice was
// written to the job's file (its done flag is set then). On every failure the
// file is removed again.
bool RunNoticeDownload(NoticeDownloadJob& job);

// The frame's reading of a finished job: the notice text when the job is done;
// the job's file is removed in every case.
bool TakeNoticeText(const NoticeDownloadJob& job, std::string& text);
