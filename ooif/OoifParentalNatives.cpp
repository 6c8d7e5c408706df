// The parental control manager's natives: rating schemes, thresholds and ratings from the HbbTV
// layer's parental functions, and the PIN checks against the receiver's parental PIN.
#include "ooif/OoifNatives.h"
#include "ooif/OoifParental.h"

#include "hbb_src/HbbDvb.h"
#include "utilities/QuoltTracer.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

QuoltTracer s_tracer("native_parental_control_manager", false);
// Not owned: an installed checker must stay alive until it is replaced and no PIN check is still
// using it.
std::atomic<AnyOoifParentalPin*> s_pin{nullptr};

uint64_t steadyMs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}
// A steady clock, so that setting the receiver's time neither shortens nor lengthens the lock.
std::atomic<uint64_t (*)()> s_clock{steadyMs};

// The times of the latest wrong PINs (engine thread; locked for the tests' threads).
std::mutex s_triesMutex;
// Oldest first, so expiry need only look at the front. It never holds more than PIN_TRIES times,
// because checkPin returns before adding one while the entry is locked.
std::deque<uint64_t> s_wrongTries;

// 0 the receiver's PIN, 1 another, 2 while three wrong PINs of the last minute lock the entry.
int checkPin(const char* pin) {
    std::lock_guard<std::mutex> lock(s_triesMutex);
    // Read under the mutex, so that times are added in the order they were taken.
    const uint64_t now = s_clock.load()();
    while (!s_wrongTries.empty() && now - s_wrongTries.front() >= uint64_t(ooif::PIN_LOCK_MS)) s_wrongTries.pop_front();
    // Tested before the PIN, so even the right PIN answers 2 during the lock, and a refused
    // attempt is not recorded and cannot prolong it. With wrong PINs at 0, 10000 and 20000 ms the
    // entry is locked up to 59999; at 60000 the first expires and one try is free. If that is
    // wrong too, the lock holds until 70000.
    if (s_wrongTries.size() >= size_t(ooif::PIN_TRIES)) return ooif::PIN_LOCKED;
    AnyOoifParentalPin* checker = s_pin.load();
    // The checker runs with s_triesMutex held, so it must not call back into the PIN natives: the
    // mutex is not recursive and the thread would block itself.
    if (pin && checker && checker->isParentalPin(pin)) {
        // A correct PIN forgets the earlier wrong ones, so the next three tries are free again.
        s_wrongTries.clear();
        return ooif::PIN_CORRECT;
    }
    // A null PIN, or a check with no checker installed, counts as a wrong try too.
    s_wrongTries.push_back(now);
    trace_output(&s_tracer, 3, 1, 0, trace_string("a page gave a wrong parental PIN (%u in the last minute)\n", unsigned(s_wrongTries.size())));
    return ooif::PIN_WRONG;
}

// Drops expired tries itself, so the lock is seen to end without another PIN being entered; asking
// never adds a try.
bool entryLocked() {
    std::lock_guard<std::mutex> lock(s_triesMutex);
    const uint64_t now = s_clock.load()();
    while (!s_wrongTries.empty() && now - s_wrongTries.front() >= uint64_t(ooif::PIN_LOCK_MS)) s_wrongTries.pop_front();
    return s_wrongTries.size() >= size_t(ooif::PIN_TRIES);
}

// A scheme handle is the scheme's index held in a pointer. Index 0 is therefore a null handle,
// which is why the scheme natives do not reject null as the rating natives do.
int schemeIndex(void* scheme) { return int(intptr_t(scheme)); }

const HBB_DVB_ParentalRating* rating(void* handle) { return static_cast<const HBB_DVB_ParentalRating*>(handle); }

// "parental_rating:<n>": n, or -1.
int ratingNumber(const char* text) {
    // The extra %c catches trailing text: "parental_rating:5" converts one item and gives 5,
    // "parental_rating:5x" converts two and gives -1, and a missing number converts none.
    int n = -1;
    char tail = 0;
    if (!text || std::sscanf(text, "parental_rating:%d%c", &n, &tail) != 1) return -1;
    return n;
}

}  // namespace

void ooif::setParentalPin(AnyOoifParentalPin* pin) { s_pin.store(pin); }

void ooif::setParentalClockForTest(uint64_t (*clock)()) {
    s_clock.store(clock ? clock : steadyMs);
    std::lock_guard<std::mutex> lock(s_triesMutex);
    // Times taken from the previous clock mean nothing to the new one: a later old time would make
    // the unsigned difference wrap and expire at once.
    s_wrongTries.clear();
}

extern "C" {

void native_VoDInit5() {}

int native_ParentalControlManagerOnCreate(void*) {
    HBB_DVB_GetNumProgrammes(-1, 1, 0, 0);
    return 0;
}

int native_ParentalControlGetParentalRatingSchemes(int* count, void*** schemes) {
    if (!count || !schemes) return 4;
    const int n = HBB_DVB_GetNumParentalRatingSchemes();
    // One slot more than needed, so that a count of 0 never asks calloc for zero bytes, where null
    // could be mistaken for a failure. A negative count is treated as 0.
    void** array = static_cast<void**>(std::calloc(size_t(n > 0 ? n : 0) + 1, sizeof(void*)));
    if (!array) return 4;
    for (int i = 0; i < n; ++i) array[i] = reinterpret_cast<void*>(intptr_t(i));
    *count = n > 0 ? n : 0;
    *schemes = array;
    return 0;
}

int native_ParentalRatingSchemeReleaseHandle(void*) { return 0; }

int native_ParentalRatingSchemeGetName(void* scheme, const char** name) {
    const char* n = HBB_DVB_GetParentalRatingSchemeNameByIndex(schemeIndex(scheme));
    if (!n || !name) return 4;
    *name = n;
    return 0;
}

int native_ParentalRatingSchemeGetLength(void* scheme, double* length) {
    const char* n = HBB_DVB_GetParentalRatingSchemeNameByIndex(schemeIndex(scheme));
    HBB_DVB_ParentalRatingScheme info;
    std::memset(&info, 0, sizeof info);
    if (!n || !length || !HBB_DVB_GetParentalRatingSchemeInfoByName(n, &info)) return 4;
    *length = info.numberOfRatings;
    return 0;
}

int native_ParentalRatingSchemeGetThreshold(void* scheme, void** out) {
    HBB_DVB_ParentalRating* threshold = nullptr;
    if (!out || !HBB_DVB_GetParentalRatingSchemeThresholdByIndex(schemeIndex(scheme), &threshold) || !threshold) return 1;
    // Must come before the name is written: for a "dvb-si" scheme 255 becomes 0 and the name then
    // reads "0". Both changes are made in the very record handed out as the handle. The test
    // compares six characters, so longer names with that beginning match too.
    if (threshold->value == 255) threshold->value = 0;
    if (std::strncmp(threshold->schemeName, "dvb-si", 6) == 0)
        std::snprintf(threshold->name, sizeof threshold->name, "%d", int(threshold->value));
    *out = threshold;
    return 0;
}

int native_ParentalRatingSchemeIndexOf(void* scheme, const char* ratingId, double* index) {
    // -1 marks failure both from the parser and from the layer's lookup; either gives 4 and leaves
    // *index unwritten.
    const int n = ratingNumber(ratingId);
    if (n == -1 || !index) return 4;
    const int i = HBB_DVB_GetParentalRatingIDByIndex(schemeIndex(scheme), n);
    if (i == -1) return 4;
    *index = i;
    return 0;
}

int native_ParentalRatingSchemeItem(void*, double, void**) { return 1; }
int native_ParentalRatingSchemeIconUri(void*, double, const char**) { return 1; }

int native_PRSCollectionGetParentalRatingScheme(const char* name, void** scheme) {
    // Answered before the layer is asked, with a code of its own: 2 for this word, 4 for a name
    // the layer does not find.
    if (name && std::strcmp(name, "undefined") == 0) return 2;
    const int i = HBB_DVB_GetParentalRatingSchemeIndexByName(name);
    if (i == -1 || !scheme) return 4;
    *scheme = reinterpret_cast<void*>(intptr_t(i));
    return 0;
}

int native_ParentalRatingGetName(void* handle, const char** name) {
    // The getter below hands out a pointer into the rating record, not a copy, so the text is good
    // only while the record lives.
    if (!handle || !name) return 4;
    *name = rating(handle)->name;
    return 0;
}

int native_ParentalRatingGetScheme(void* handle, const char** scheme) {
    if (!handle || !scheme) return 4;
    *scheme = rating(handle)->schemeName;
    return 0;
}

int native_ParentalRatingGetValue(void* handle, double* value) {
    if (!handle || !value) return 4;
    *value = rating(handle)->value;
    return 0;
}

int native_ParentalRatingGetLabels(void* handle, double* labels) {
    if (!handle || !labels) return 4;
    *labels = rating(handle)->labels;
    return 0;
}

int native_ParentalRatingGetRegion(void* handle, const char** region) {
    if (!handle || !region) return 4;
    *region = rating(handle)->region;
    return 0;
}

int native_PRCollectionAddParentalRating(void*, void*) { return 4; }
int native_ParentalRatingReleaseHandle(void*) { return 0; }

// The PIN: pages never change it or its use; they may check a PIN they were given.

int native_ConfigSetParentalControlPIN(const char*, const char*, double* result) {
    // The refusal is in the result; the return value stays 0. checkPin is not called, so a refused
    // change does not count as a wrong try.
    if (result) *result = ooif::PIN_WRONG;
    trace_output(&s_tracer, 3, 1, 0, trace_string("a page's change of the parental PIN refused\n"));
    return 0;
}

int native_ConfigSetParentalControlPINEnable(const char*, int, double* result) {
    if (result) *result = ooif::PIN_WRONG;
    return 0;
}

int native_ConfigGetParentalControlPINEnable(int* enabled) {
    if (enabled) *enabled = 1;
    return 0;
}

int native_ConfigUnlockWithParentalControlPIN(const char* pin, void*, void*, void*, double* result) {
    // Unlocking and verifying share one list of tries: two wrong PINs here and one in
    // native_ConfigVerifyParentalControlPIN lock both.
    const int answer = checkPin(pin);
    if (result) *result = answer;
    return 0;
}

int native_ConfigVerifyParentalControlPIN(const char* pin, double* result) {
    const int answer = checkPin(pin);
    if (result) *result = answer;
    return 0;
}

int native_ConfigGetIsPINEntryLocked(int* locked) {
    if (locked) *locked = entryLocked() ? 1 : 0;
    return 0;
}

int native_ConfigSetBlockUnrated(const char*, int, double* result) {
    // Refused in the result like a PIN change, in keeping with native_ConfigGetBlockUnrated, whose
    // answer is fixed at 1.
    if (result) *result = ooif::PIN_WRONG;
    return 0;
}
}
