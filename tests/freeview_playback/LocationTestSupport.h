// Helpers of the location data source tests: schedule sections built by the EIT writer, a cache
// that holds chosen event records, an authority look-up for chosen services and a booking system
// that only answers house-keeping.
#ifndef TESTS_FREEVIEW_PLAYBACK_LOCATIONTESTSUPPORT_H
#define TESTS_FREEVIEW_PLAYBACK_LOCATIONTESTSUPPORT_H

#include "booking_system/AnyBookingSystem.h"
#include "booking_system/TvaDvbLocator.h"
#include "slx/acquisition/CridAuthority.h"
#include "slx/guide/ArrayOfUString.h"
#include "slx/guide/EITEventRecord.h"
#include "slx/guide/RawEITSection.h"
#include "tests/support/EitCacheStub.h"
#include "tests/support/EitSectionWriter.h"
#include "tests/support/SectionBuilder.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace locationtest {

using sectionbuilder::Bytes;
using sectionbuilder::operator+;

const unsigned ONID = 0x233A, TSID = 0x1004;
// This is exactly 20819 days of 86400 seconds, so adding multiples of 300 or 3600 lands on whole
// five minutes or hours.
const unsigned DAY = 1798761600;  // 2027-01-01 00:00 UTC

inline Bytes ukSpecifier() { return testsection::specifier(0x233A); }
inline Bytes programmeCrid(const std::string& crid) { return eitwriter::contentIdentifier(0x31, crid); }
inline Bytes seriesCrid(const std::string& crid) { return eitwriter::contentIdentifier(0x32, crid); }

// Only these four fields are set; the others keep the writer's defaults, so a test that needs
// another running status sets it on the returned event.
inline eitwriter::Event event(unsigned id, unsigned start, unsigned duration, const Bytes& descriptors) {
    eitwriter::Event e;
    e.id = id;
    e.start = start;
    e.duration = duration;
    e.descriptors = descriptors;
    return e;
}

// One schedule section (actual) of the service holding the events.
inline Bytes scheduleSection(unsigned sid, const std::vector<eitwriter::Event>& events, unsigned tsid = TSID, unsigned onid = ONID) {
    std::vector<Bytes> entries;
    // Entries keep the order of the list, so a test decides the order in which a reader meets the
    // events.
    for (const eitwriter::Event& e : events) entries.push_back(eitwriter::entry(e));
    eitwriter::Service service;
    service.onid = onid;
    service.tsid = tsid;
    service.sid = sid;
    return eitwriter::section(eitwriter::SCHEDULE_ACTUAL, service, 0, 0, 0, 0, eitwriter::SCHEDULE_ACTUAL, entries);
}

// Default authorities of chosen services; installed for the life of the object.
class AuthoritySource : public AnyCridAuthoritySource {
public:
    // The source installed before is kept and put back by the destructor. Nested objects must go
    // in reverse order of creation, or one that is already destroyed would be installed again.
    // Tests declare this object before the data source, so it outlives it.
    AuthoritySource() { m_previous = CridAuthority::install(this); }
    ~AuthoritySource() override { CridAuthority::install(m_previous); }
    void set(unsigned onid, unsigned sid, const std::string& authority) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_authorities[{onid, sid}] = authority;
    }
    // The look-up key is network and service, without the transport stream. For an unknown pair it
    // returns false and leaves the output text as it was.
    bool getAuthority(UString& authority, unsigned onid, unsigned sid) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_authorities.find({onid, sid});
        if (it == m_authorities.end()) return false;
        authority = UString(it->second.c_str());
        return true;
    }

private:
    std::mutex m_mutex;
    std::map<std::pair<unsigned, unsigned>, std::string> m_authorities;
    AnyCridAuthoritySource* m_previous;
};

// An EIT cache holding the schedule records put into it.
class RecordCache : public testsupport::EitCacheStub {
public:
    void put(unsigned onid, unsigned tsid, unsigned sid, const eitwriter::Event& e) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The event id is part of the key, so putting the same event again replaces the earlier
        // record.
        m_events[std::make_tuple(onid, tsid, sid, e.id)] = e;
    }
    bool queryScheduleForId(unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, EITEventRecord& out) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_events.find(std::make_tuple(onid, tsid, sid, eventId));
        if (it == m_events.end()) return false;
        const eitwriter::Event& e = it->second;
        // The record wants an end time, not a duration: a start of DAY and a duration of 3600 give
        // the range DAY to DAY + 3600.
        out = EITEventRecord(EITEventKey(static_cast<unsigned short>(e.id), EITEventTimeRange(e.start, e.start + e.duration), 0, true));
        Bytes loop = testsection::loop(e.descriptors);
        // In a DVB event entry the descriptor loop's 12-bit length shares its first byte with four
        // other bits. Clearing them leaves the plain length: 0xF1 becomes 0x01.
        loop[0] &= 0x0F;
        out.copyDescriptorList(loop.data());
        return true;
    }

private:
    std::mutex m_mutex;
    std::map<std::tuple<unsigned, unsigned, unsigned, unsigned>, eitwriter::Event> m_events;
};

// A booking system that answers house-keeping from a list of bookings.
class HouseKeepingBookings : public AnyBookingSystem {
public:
    bool dvrNotifiesRecordingStarted(IVRAReminder&, int) override { return false; }
    bool dvrNotifiesSuccessfulRecording(int) override { return false; }
    bool dvrNotifiesUnsuccessfulRecording(int) override { return false; }
    bool isCarousel(int) override { return false; }
    void processEITMessage(BookingEitUpdate&) override {}
    void onBookingSystemTimer() override {}
    AnyLocationDataSource* locationDataSourceIF() override { return nullptr; }
    void getVisibleBookingInfo(ArrayOfBookingInfo& infos, bool) override {
        std::lock_guard<std::mutex> lock(mutex);
        // Bookings are added behind whatever the caller's list already holds, and the flag
        // argument has no effect on the choice.
        infos.insert(infos.end(), bookings.begin(), bookings.end());
    }
    bool isLocationResolutionScheduled() override { return scheduled.load(); }
    bool scheduleLocationResolution() override {
        // The flag stays set until a test clears it, while the counter grows with each call, even
        // when a resolution is already scheduled. A test can thus tell one request from several.
        scheduled.store(true);
        ++requests;
        return true;
    }
    void book(const std::string& crid, bool series) {
        BookingInfo info;
        info.crid = UString(crid.c_str());
        info.repeating = series;
        std::lock_guard<std::mutex> lock(mutex);
        bookings.push_back(info);
    }

    // Guards bookings; a test that touches the list directly while other threads run must hold it.
    // The two atomics below can be read without it.
    std::mutex mutex;
    ArrayOfBookingInfo bookings;
    std::atomic<bool> scheduled{false};
    std::atomic<int> requests{0};
};

// A null list gives an empty vector, so a comparison cannot tell null from empty. Texts are copied
// by their byte length, so a zero byte inside one would not cut it short.
inline std::vector<std::string> texts(const ArrayOfUString* a) {
    std::vector<std::string> out;
    if (a != nullptr) {
        for (const UString& s : *a) out.emplace_back(s.charArray(), s.byteLength());
    }
    return out;
}

}  // namespace locationtest

#endif
