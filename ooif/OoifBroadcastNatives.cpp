// The video/broadcast object's natives (stream events, channels it makes, its programmes), the
// channel list and channel records, and the programme records.
#include "ooif/OoifNatives.h"

#include "hbb_src/HbbDvb.h"
#include "platform/browser/media/Vozed.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

QuoltTracer s_tracer("native_video_broadcast_peer", false);
QuoltTracer s_channelTracer("daved/operachannellistretriever", false);

// Which video/broadcast object each stream event listener was added to (the engine's remove call
// names the listener only). Engine thread only.
std::vector<std::pair<int, void*>>& listenerPairs() {
    // Each pair is the listener's id and the handle of its video/broadcast object.
    static std::vector<std::pair<int, void*>> pairs;
    return pairs;
}

// A double from the engine as the unsigned 32-bit number it stands for (truncated toward zero).
uint32_t toUnsigned(double value) {
    // Written as a negation so that NaN gives 0 too. Both limits are tested before the cast
    // because converting a double outside the range of uint32_t is undefined: -5 gives 0, 3.9
    // gives 3 and 5000000000 gives 4294967295.
    if (!(value > 0)) return 0;
    if (value >= 4294967295.0) return 0xFFFFFFFFu;
    return uint32_t(value);
}

HBB_DVB_Program* programme(void* handle) { return static_cast<HBB_DVB_Program*>(handle); }

// The rating record handed out for a programme, freed with the programme's record.
std::map<void*, HBB_DVB_ParentalRating*>& programmeRatings() {
    // Keyed by the programme's handle; the map owns the records.
    static std::map<void*, HBB_DVB_ParentalRating*> ratings;
    return ratings;
}

}  // namespace

extern "C" {

void native_VoDInit1() {}

int native_BroadcastAddStreamEventListener(const char* target, const char* name, int listenerId,
                                           OOIF_StreamEventListener listener, void* videoBroadcast) {
    VozedVideoBroadcastBackend* backend = VozedVideoBroadcastBackend::getBackendByVideoBroadcastHandle(videoBroadcast);
    // The pair is recorded only after the backend has accepted the listener, so a refused one
    // leaves no trace in the list. Failure is 4 here, success 0.
    if (!backend || backend->addStreamEventListener(target, name, listenerId, listener, videoBroadcast) != 1) return 4;
    listenerPairs().emplace_back(listenerId, videoBroadcast);
    return 0;
}

int native_BroadcastAddXMLStreamEventListener(const char*, const char*, int, OOIF_StreamEventListener, void*) { return 8; }

// Finds the object through the recorded pair and acts on the first one with this id. When the
// backend refuses, the pair stays, so the removal can be tried again.
int native_BroadcastRemoveStreamEventListener(const char* target, const char* name, int listenerId) {
    auto& pairs = listenerPairs();
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
        if (it->first != listenerId) continue;
        VozedVideoBroadcastBackend* backend =
            it->second ? VozedVideoBroadcastBackend::getBackendByVideoBroadcastHandle(it->second) : nullptr;
        if (!backend || backend->removeStreamEventListener(target, name, listenerId) != 1) return 4;
        // Erasing invalidates the iterator, so the loop must be left straight after it.
        pairs.erase(it);
        return 0;
    }
    return 4;
}

int native_BroadcastRemoveAllStreamEventListeners(void* videoBroadcast) {
    VozedVideoBroadcastBackend* backend = VozedVideoBroadcastBackend::getBackendByVideoBroadcastHandle(videoBroadcast);
    // A failure returns before the list is touched, which keeps it in step with the backend.
    if (!backend || backend->removeAllStreamEventListeners() != 1) return 4;
    // Only this object's pairs go: the other objects' listeners stay removable.
    auto& pairs = listenerPairs();
    // With the pairs (1, A), (2, B) and (3, A), removing for A leaves (2, B); the order of those
    // kept does not change.
    std::vector<std::pair<int, void*>> kept;
    for (const auto& p : pairs)
        if (p.second != videoBroadcast) kept.push_back(p);
    pairs.swap(kept);
    return 0;
}

// The return code is itself the answer: 0 when the backend has the listener, 4 when it has not or
// the id is unknown.
int native_BroadcastHasStreamEventListener(int listenerId) {
    for (const auto& p : listenerPairs()) {
        if (p.first != listenerId) continue;
        VozedVideoBroadcastBackend* backend = p.second ? VozedVideoBroadcastBackend::getBackendByVideoBroadcastHandle(p.second) : nullptr;
        return backend && backend->hasStreamEventListener(listenerId) == 1 ? 0 : 4;
    }
    return 4;
}

// Without a backend for the object the result is 4 and the channel output is not written.
int native_BroadcastCreateChannelObject3(void* videoBroadcast, double idType, const unsigned char* descriptor, int length,
                                         double serviceId, void** channel) {
    VozedVideoBroadcastBackend* backend = VozedVideoBroadcastBackend::getBackendByVideoBroadcastHandle(videoBroadcast);
    return backend ? backend->createChannelObject3(idType, descriptor, length, serviceId, channel) : 4;
}

int native_BroadcastCreateChannelObject6(void* videoBroadcast, double idType, int hasOnid, double onid, int hasTsid,
                                         double tsid, int hasSid, double sid, int hasSourceId, double sourceId,
                                         const char* ipBroadcastId, void** channel) {
    VozedVideoBroadcastBackend* backend = VozedVideoBroadcastBackend::getBackendByVideoBroadcastHandle(videoBroadcast);
    return backend ? backend->createChannelObject6(idType, hasOnid, onid, hasTsid, tsid, hasSid, sid, hasSourceId, sourceId,
                                                   ipBroadcastId, channel)
                   : 4;
}

int native_BroadcastGetProgrammes(void* videoBroadcast, int* count, void*** programmes) {
    // Cleared before anything can fail, so that a caller who ignores the result sees an empty
    // list.
    if (count) *count = 0;
    if (programmes) *programmes = nullptr;
    VozedVideoBroadcastBackend* backend = VozedVideoBroadcastBackend::getBackendByVideoBroadcastHandle(videoBroadcast);
    if (!backend || !count || !programmes) return 4;
    return backend->getProgrammes(count, programmes);
}

// Channels.

int native_ChannelConfigIsChannelListManaged(int* managed) {
    if (managed) *managed = 1;
    return 0;
}

int native_ChannelConfigGetChannelList(int* count, void*** channels) {
    if (!count || !channels) return 4;
    const int n = HBB_DVB_GetChannelListSize();
    *count = n < 0 ? 0 : n;
    // One entry more than needed: an empty list still gets a real array, since calloc of zero
    // elements may return null and would look like a failure. The last entry stays null.
    void** array = static_cast<void**>(std::calloc(size_t(*count) + 1, sizeof(void*)));
    if (!array) return 4;
    // A channel handle is the channel's number stored in a pointer, not an address: id 7 becomes
    // the pointer value 7. native_ChannelInitialize turns it back, and releasing it has nothing to
    // free. It must never be dereferenced.
    for (int i = 0; i < *count; ++i) array[i] = reinterpret_cast<void*>(intptr_t(HBB_DVB_GetChannelIDByIndex(i)));
    *channels = array;
    return 0;
}

int native_ChannelInitialize(void* channel, OOIF_ChannelData* data) {
    if (!data) return 4;
    HBB_DVB_Channel record;
    std::memset(&record, 0, sizeof record);
    if (!HBB_DVB_GetChannelInfoByID(int(intptr_t(channel)), &record)) return 4;
    // Terminates the three texts whatever the lookup wrote, since strdup below reads up to the
    // first zero byte.
    record.ccid[sizeof record.ccid - 1] = '\0';
    record.second[sizeof record.second - 1] = '\0';
    record.name[sizeof record.name - 1] = '\0';
    // A type outside 0 to 2 is reported as 2.
    data->channelType = record.channelType >= 0 && record.channelType <= 2 ? record.channelType : 2;
    // The texts are copied because the record lives on this function's stack; the copies go to the
    // receiver of data.
    data->ccid = strdup(record.ccid);
    data->idType = 1;
    // Goes through uint32_t so that an identifier held as a negative number reaches the engine as
    // a positive one.
    data->onid = double(uint32_t(record.originalNetworkId));
    data->tsid = double(uint32_t(record.transportStreamId));
    data->sid = double(uint32_t(record.serviceId));
    data->zero = 0;
    data->one = 1;
    data->name = strdup(record.name);
    data->second = strdup(record.second);
    return 0;
}

int native_ChannelReleaseHandle(void*) { return 0; }

// Programmes.

int native_ProgrammeCreate(void**) { return 8; }

// Frees the rating record along with the programme, so rating handles obtained from it end here
// too. A null handle does no harm, as free accepts it.
int native_ProgrammeReleaseHandle(void* handle) {
    auto it = programmeRatings().find(handle);
    if (it != programmeRatings().end()) {
        std::free(it->second);
        // The entry has to go: a later programme may be allocated at the same address and would
        // otherwise find a rating that has been freed.
        programmeRatings().erase(it);
    }
    std::free(handle);
    return 0;
}

int native_ProgrammeGetName(void* handle, const char** name) {
    if (!handle || !name) return 4;
    *name = programme(handle)->name;
    return 0;
}

int native_ProgrammeGetDescription(void* handle, const char** description) {
    if (!handle || !description) return 4;
    *description = programme(handle)->description;
    return 0;
}

int native_ProgrammeGetStartTime(void* handle, double* start) {
    if (!handle || !start) return 4;
    *start = double(uint32_t(programme(handle)->startTime));
    return 0;
}

int native_ProgrammeGetDuration(void* handle, double* duration) {
    if (!handle || !duration) return 4;
    *duration = double(uint32_t(programme(handle)->duration));
    return 0;
}

int native_ProgrammeGetChannelID(void* handle, const char** channelId) {
    if (!handle || !channelId) return 4;
    HBB_DVB_Program* p = programme(handle);
    // Written into a buffer inside the record, so that the pointer stays valid after the return
    // and the caller has nothing to free. Each call writes the text again from the number.
    std::snprintf(p->channelIdText, sizeof p->channelIdText, "%d", int(p->channelId));
    *channelId = p->channelIdText;
    return 0;
}

int native_ProgrammeGetParentalRating(void* handle, int* count, void*** ratings) {
    if (count) *count = 0;
    if (!handle || !count || !ratings) return 4;
    // A rating record (the rating natives' handle) filled for this programme, kept until the
    // programme's record is released.
    auto known = programmeRatings().find(handle);
    // A rating found by an earlier call is used again, so repeated calls hand out the same handle
    // and do not add records.
    HBB_DVB_ParentalRating* rating = known == programmeRatings().end() ? nullptr : known->second;
    if (!rating) {
        rating = static_cast<HBB_DVB_ParentalRating*>(std::calloc(1, sizeof(HBB_DVB_ParentalRating)));
        if (!rating) return 4;
        // Nothing is remembered when there is no rating, so the next call asks again. The count is
        // already 0 at this point, and the ratings output is left unwritten.
        if (!HBB_DVB_GetParentalRatingInfo(programme(handle)->programmeId, rating)) {
            std::free(rating);
            return 0;  // no rating: an empty collection
        }
        programmeRatings()[handle] = rating;
    }
    // The array is new on each call, whereas the record it points to stays in the map. If this
    // allocation fails, the record remains there and is freed with the programme.
    void** array = static_cast<void**>(std::malloc(sizeof(void*)));
    if (!array) return 4;
    array[0] = rating;
    *ratings = array;
    *count = 1;
    return 0;
}

int native_ProgrammeSetName(void* handle, const char* name) {
    if (!handle) return 4;
    HBB_DVB_Program* p = programme(handle);
    // A null name empties the field. strncpy writes no terminator when the name fills the buffer,
    // so the line after it sets one; a longer name is cut to the buffer's size less one.
    std::strncpy(p->name, name ? name : "", sizeof p->name);
    p->name[sizeof p->name - 1] = '\0';
    return 0;
}

int native_ProgrammeSetDescription(void* handle, const char* description) {
    if (!handle) return 4;
    HBB_DVB_Program* p = programme(handle);
    // Cut and terminated in the same way as the name.
    std::strncpy(p->description, description ? description : "", sizeof p->description);
    p->description[sizeof p->description - 1] = '\0';
    return 0;
}

int native_ProgrammeSetStartTime(void* handle, double start) {
    if (!handle) return 4;
    // Limited to the unsigned 32-bit range first: a negative or NaN start becomes 0.
    programme(handle)->startTime = int32_t(toUnsigned(start));
    return 0;
}

int native_ProgrammeSetDuration(void* handle, double duration) {
    if (!handle) return 4;
    // A fraction is dropped, so 1800.7 is stored as 1800.
    programme(handle)->duration = int32_t(toUnsigned(duration));
    return 0;
}

int native_ProgrammeSetChannelID(void* handle, const char* channelId) {
    if (!handle) return 4;
    // Reads back the decimal text that native_ProgrammeGetChannelID writes, so "42" gives 42. A
    // null text, or one that does not begin with a number, gives 0.
    programme(handle)->channelId = channelId ? std::atoi(channelId) : 0;
    return 0;
}
}
