// The download manager's, recording scheduler's and recordings' natives. The receiver offers pages
// no downloads and no recordings through these objects: registering and recording answer 8 (not
// supported) with no handle, pausing, resuming and removing answer 0, the lists are empty; the
// getters give their placeholder answers for any handle a page names.
#include "ooif/OoifNatives.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

namespace {

std::atomic<OOIF_DownloadListener> s_listener{nullptr};

// Turns the handle's own bits into a number and never dereferences it, so a null handle simply
// gives 0. The getters that use it give different handles different answers.
double number(void* handle) { return double(uintptr_t(handle)); }

// Stores the pointer without copying the text. The callers in this file pass string literals,
// which live as long as the program and must not be freed. A null out pointer is skipped and the
// answer is still 0.
int text(const char** out, const char* value) {
    if (out) *out = value;
    return 0;
}

int value(double* out, double v) {
    if (out) *out = v;
    return 0;
}

// Clears both outputs, so that the engine finds neither an old count nor an old pointer. Nothing
// is allocated, so an empty list leaves nothing to free.
int empty(int* count, void*** array) {
    if (count) *count = 0;
    if (array) *array = nullptr;
    return 0;
}

// A new array of the handles (the engine's); 4 with count 0 when it cannot be made.
int handles(int* count, void*** array, std::initializer_list<uintptr_t> list) {
    // Cleared before the two failure returns below, so that a caller that gets 4 never walks an
    // array that was not made. On failure *array itself is not written.
    if (count) *count = 0;
    if (!array) return 4;
    // Made with malloc because the array passes to the caller, which frees it; each call makes its
    // own.
    void** out = static_cast<void**>(std::malloc(list.size() * sizeof(void*)));
    if (!out) return 4;
    int n = 0;
    // The numbers themselves become the pointer values: {11, 22} gives two elements holding 11 and
    // 22, not the addresses of objects.
    for (uintptr_t h : list) out[n++] = reinterpret_cast<void*>(h);
    *array = out;
    // The count is raised from 0 only once the array is filled and handed over.
    if (count) *count = n;
    return 0;
}

}  // namespace

extern "C" {

void native_VoDInit8() {}

int native_DownloadSetListener(OOIF_DownloadListener listener) {
    s_listener.store(listener);
    return 0;
}
int native_DownloadTriggerOnCreate(void*) { return 0; }
int native_DownloadManagerOnCreate(void*) { return 0; }
int native_DownloadManagerOnListenerAccessed(void*) { return 0; }
int native_DownloadReleaseHandle(void*) { return 0; }

int native_DownloadRegisterDownload(const char*, const char*, void*, void*, const char** id) {
    // The id is cleared although the call fails, so that the caller holds no stale pointer beside
    // the 8.
    if (id) *id = nullptr;
    return 8;
}
int native_DownloadRegisterDownloadURL(const char*, const char*, const char*, void*, void*, const char** id) {
    if (id) *id = nullptr;
    return 8;
}
int native_DownloadPause(void*, int* done) {
    // The flag and the return value are separate answers: both are 0 here, so a caller that looks
    // only at the return value does not learn the flag.
    if (done) *done = 0;
    return 0;
}
int native_DownloadResume(void*, int* done) {
    if (done) *done = 0;
    return 0;
}
int native_DownloadRemove(void*, int* done) {
    if (done) *done = 0;
    return 0;
}
int native_DownloadGetDownloads(const char*, void*, void*, int* count, void*** array) { return empty(count, array); }
// None of the filter arguments is read; the answer is the same empty list as from
// native_DownloadGetDownloads.
int native_DownloadCreateFilteredList(void*, void*, void*, void*, void*, void*, int* count, void*** array) {
    return empty(count, array);
}
// Twice what native_DownloadGetAmountDownloaded gives for the same handle: handle 50 has a total
// of 100 and 50 downloaded. The state, the elapsed time and the remaining time are fixed and do
// not follow these two.
int native_DownloadGetTotalSize(void* d, double* out) { return value(out, 2 * number(d)); }
int native_DownloadGetAmountDownloaded(void* d, double* out) { return value(out, number(d)); }
int native_DownloadGetState(void*, double* out) { return value(out, 0); }
int native_DownloadGetName(void*, const char** out) { return text(out, "Dummy name"); }
int native_DownloadGetId(void*, const char** out) { return text(out, "Dummy Identifier"); }
int native_DownloadGetContentURL(void*, const char** out) { return text(out, "dummy://content"); }
int native_DownloadGetDescription(void*, const char** out) { return text(out, "Dummy Download Description"); }
int native_DownloadGetParentalRatings(void*, int* count, void*** array) { return handles(count, array, {444, 555, 666}); }
int native_DownloadGetDrmControl(void*, int* count, void*** array) { return handles(count, array, {11, 22}); }
int native_DownloadGetStartTime(void*, const char** out) { return text(out, "Tue, 25 Aug 2009 08:20:00 GMT"); }
int native_DownloadGetTimeElapsed(void*, double* out) { return value(out, 1234); }
int native_DownloadGetTimeRemaining(void*, double* out) { return value(out, 44); }
int native_DownloadGetTransferType(void*, const char** out) { return text(out, "Dummy Transfer Type"); }
int native_DownloadGetOriginSite(void*, const char** out) { return text(out, "Dummy Origin Site"); }
int native_DownloadGetOriginSiteName(void*, const char** out) { return text(out, "Dummy Origin Site Name"); }
int native_DownloadGetContentID(void*, const char** out) { return text(out, "Dummy Content ID"); }
int native_DownloadGetIconURL(void*, const char** out) { return text(out, "dummy://icon"); }
int native_DownloadGetDuration(void*, double* out) { return value(out, 10); }

int native_RecordingSchedulerOnCreate(void*) { return 0; }
int native_SchedulerRemove(void*) { return 0; }
int native_SchedulerRecord(void*, void*, void*, void** recording) {
    // Cleared with the 8, as the download id is, so that a refused recording leaves no handle
    // behind.
    if (recording) *recording = nullptr;
    return 8;
}
int native_SchedulerRecordAt(double, double, double, double, void*, void*, void*, void*, void** recording) {
    if (recording) *recording = nullptr;
    return 8;
}
int native_SchedulerGetScheduledRecordings(void*, int* count, void*** array) { return empty(count, array); }
int native_SchedulerGetRecordings(int* count, void*** array) { return empty(count, array); }

// Follows the handle: handle 3 gives 30. Setting the padding stores nothing, so a later get gives
// the same number again. The end padding below is 11 for each handle.
int native_PVRGetStartPadding(void* r, double* out) { return value(out, 10 * number(r)); }
int native_PVRSetStartPadding(void*, double) { return 0; }
int native_PVRSetEndPadding(void*, double) { return 0; }
int native_PVRReleaseHandle(void*) { return 0; }
int native_PVRGetEndPadding(void*, double* out) { return value(out, 11); }
int native_PVRGetRepeatDays(void*, double* out) { return value(out, 12); }
int native_PVRGetName(void*, const char** out) { return text(out, "Foo"); }
int native_PVRGetLongName(void*, const char** out) { return text(out, "Foo Bar Inc"); }
int native_PVRGetDescription(void*, const char** out) { return text(out, "Foo in Bar Description"); }
int native_PVRGetLongDescription(void*, const char** out) {
    return text(out, "The Foo Bar in Foo, Description in Bar, Bar Foo, The End");
}
// A number here, while a download's start time is a text. It is fixed, whereas
// native_PVRGetRecordingStartTime depends on the handle.
int native_PVRGetStartTime(void*, double* out) { return value(out, 12345); }
int native_PVRGetDuration(void*, double* out) { return value(out, 1000); }
int native_PVRGetChannel(void*, void** channel) {
    // The handle is the number 1 held in a pointer, not the address of an object; nothing is
    // allocated for it.
    if (channel) *channel = reinterpret_cast<void*>(uintptr_t(1));
    return 0;
}
int native_PVRGetIsSeries(void*, int* out) {
    if (out) *out = 1;
    return 0;
}
int native_PVRGetProgrammeID(void*, const char** out) { return text(out, "Programme ID"); }
int native_PVRGetProgrammeIDType(void*, double* out) { return value(out, 1); }
int native_PVRGetEpisode(void*, double* out) { return value(out, 2); }
int native_PVRGetTotalEpisodes(void*, double* out) { return value(out, 39); }
int native_PVRGetState(void*, double* out) { return value(out, 3); }
int native_PVRGetID(void*, const char** out) { return text(out, "Recording ID"); }
// Handle 3 gives a start of 30 here and a duration of 60 from the next getter, not the fixed 12345
// and 1000 of native_PVRGetStartTime and native_PVRGetDuration.
int native_PVRGetRecordingStartTime(void* r, double* out) { return value(out, 10 * number(r)); }
int native_PVRGetRecordingDuration(void* r, double* out) { return value(out, 20 * number(r)); }
int native_PVRGetParentalRatings(void*, int* count, void*** array) { return handles(count, array, {444, 555, 666}); }
}
