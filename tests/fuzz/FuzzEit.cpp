/*
 * Sends EIT sections through a hub into a working section handler and RAM banks, and reads the
 * stored events back. Guide sits at both ends of the hub: as the cache it passes a section to the
 * handler, and as a client it decodes what the banks now hold. Filters and timers are stubs that
 * refuse, so sections arrive only through deliver() and the clock stands still. One Guide serves
 * all inputs of a process, so the banks carry events over from one input to the next.
 */
#include "tests/fuzz/FuzzEit.h"

#include "slx/acquisition/AnyFilterBank.h"
#include "slx/guide/AnyEITCache.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceIdentifier.h"
#include "slx/tables/Guidance.h"
#include "slx/guide/AnyEITTimerManager.h"
#include "slx/guide/EITHub.h"
#include "slx/guide/EITSectionHandler.h"
#include "slx/guide/RamEITNowNextEventBank.h"
#include "slx/guide/RamEITScheduleEventBank.h"
#include "slx/guide/RawEITSection.h"
#include "slx/guide/StandardEITEventParseStrategy.h"
#include "slx/guide/StandardEITEventReplacementStrategy.h"
#include "slx/guide/StandardEITEventTrimStrategy.h"
#include "slx/guide/StandardEITEventWindowKeeper.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/support/EitCacheStub.h"
#include "tests/support/FixedTimeKeeper.h"
#include "utilities/QuoltCrc.h"

#include <vector>

namespace {

// These identify the one service in the list and are also written into the repaired section's
// header. The two uses must agree, or the section would belong to a service the guide does not
// know.
const unsigned ONID = 0x20FA, TSID = 4, SID = 1025;
const unsigned NOW = 1548161469u;  // 2019-01-22 12:51:09 UTC

class NoFilters : public AnyFilterBank {
public:
    FilterHandle* requestFilter(const AnySectionMatchPattern&, AnySectionConsumer*) override { return nullptr; }
    void cancelFilter(FilterHandle*) override {}
    ZAZ_FilterBankHandle filterBankHandle() const override { return nullptr; }
};

class NoTimers : public AnyEITTimerManager {
public:
    bool setTimer(AnyEITTimeoutHandler*, int, int) override { return false; }
    void cancelTimer(int) override {}
};

// The cache's parts as the cache wires them, over one service, behind the hub.
class Guide : public testsupport::EitCacheStub, public EITHub::Client {
public:
    // Each part is initialised before it is handed to the next: list, keeper, banks, trim,
    // handler, hub. The hub gets this object as its cache.
    Guide() : m_keeper(m_timers), m_trim(m_timers), m_hub(m_bank, nullptr, *this, nullptr) {
        m_list.initialise(100);
        m_list.addService(Service(quolt::String("S"), quolt::String("P"), SID, 1, 1, -1, -1, ONID, TSID, ONID, 256, -1, 4, 1,
                                  NETWORK_TERRESTRIAL, 7));
        m_list.markServiceUIDeletedState(1, false, true, false);
        m_keeper.initialise(m_list, m_clock, 8);
        // Told only after the service has been added, so that the keeper sees a list with the
        // service in it.
        m_keeper.notifyServiceListChanged();
        m_nowNext.initialise(1, 2);
        m_schedule.initialise(1);
        m_trim.initialise(m_nowNext, m_schedule, m_parse, m_keeper, 64 * 1024);
        // NoTimers never starts a timer, so no timeout would arrive by itself; the trim's is
        // called by hand once.
        m_trim.timeout(AnyEITTimerManager::TRIM_TIMER);
        m_handler.initialise(m_parse, m_replacement, m_trim, nullptr, m_keeper, m_nowNext, m_schedule);
        m_handler.setCountry(4);
        m_hub.initialise();
        // The same client registers twice, first with an empty mask and then for all four kinds of
        // table, so a repeated registration is run as well.
        m_hub.registerForEventUpdates(*this, 0);
        m_hub.registerForEventUpdates(*this, EITHub::PF_ACTUAL | EITHub::PF_OTHER | EITHub::SCHEDULE_ACTUAL | EITHub::SCHEDULE_OTHER);
    }
    // The destructor's body runs before the members are destroyed, so the hub still exists here
    // and lets go of this client first.
    ~Guide() override { m_hub.deregisterFromEventUpdates(*this); }

    // The cache's side of the hub, which stores; the overload without the int is the client's
    // side, which reads.
    bool update(const RawEITSection& section, EITEventTimeRange& changed, int) override { return m_handler.handle(section, changed); }
    void clear() override {
        m_nowNext.clear();
        m_schedule.clear();
        m_trim.notifyCacheCleared();
    }
    unsigned size() override { return m_nowNext.size() + m_schedule.size(); }

    // A client of the hub: reads back what the section left in the banks.
    void update(const RawEITSection& section, const EITEventTimeRange& changed) override {
        // The sums in this method carry no meaning of their own. They make each accessor run over
        // the stored bytes and its result be used.
        m_seen += changed.duration() + section.segmentNumber();
        EITEventRecordListConstIterator run;
        if (m_schedule.findEvents(0, changed, run)) {
            while (const EITEventRecord* r = run.next()) m_seen += r->descriptors().name().length() + r->descriptors().genre();
        }
        // Both slots are read whatever table the section came from, so events left by earlier
        // sections are decoded again.
        for (unsigned slot = 0; slot < 2; ++slot) {
            const EITEventRecord* r = m_nowNext.getEvent(0, slot);
            if (r == nullptr) continue;
            m_seen += r->descriptors().text().length();
            // The API's event record decodes everything it offers from the stored loop.
            ServiceEvent event(ServiceIdentifier(section.originalNetworkId(), section.transportStreamId(), section.serviceId(), 0), *r, 13,
                               nullptr, ArrayOfLanguageCode());
            ArrayOfUString crids;
            event.getSeriesCrids(crids);
            event.getRecommendCrids(crids);
            Guidance guidance;
            ExtendedEventDescription extended;
            m_seen += event.name().byteLength() + event.description().byteLength() + event.programCrid().byteLength() +
                      event.dvbLocation().byteLength() + crids.size() + event.hdVideo() + event.audioDescription() + event.dvbSubtitles() +
                      event.getGuidance(guidance, nullptr) + event.extendedDescription(extended) + event.numberOfEventLinkages();
            // Ends only when eventLinkage() gives a null linkage for an index past the last one.
            for (unsigned n = 0; !event.eventLinkage(n).isNull(); ++n) ++m_seen;
        }
    }

    EITHub& hub() { return m_hub; }
    unsigned seen() const { return m_seen; }

private:
    CommonServiceList m_list{0x9000};
    testsupport::FixedTimeKeeper m_clock{true, NOW};
    NoTimers m_timers;
    NoFilters m_bank;
    StandardEITEventWindowKeeper m_keeper;
    RamEITNowNextEventBank m_nowNext;
    RamEITScheduleEventBank m_schedule;
    StandardEITEventParseStrategy m_parse;
    StandardEITEventReplacementStrategy m_replacement;
    StandardEITEventTrimStrategy m_trim;
    EITSectionHandler m_handler;
    // Declared after the parts it is given, so it is destroyed before them.
    EITHub m_hub;
    unsigned m_seen = 0;
};

}  // namespace

unsigned fuzzEitSections(const uint8_t* data, size_t size) {
    // Kept between inputs so that replacement and trimming meet banks that already hold events. An
    // input's result therefore depends on those run before it.
    static Guide guide;
    // 4096 bytes is the longest EIT section; its length field is then 4093, which still fits in 12
    // bits.
    if (size > 4096) size = 4096;
    std::vector<unsigned char> bytes(data, data + size);
    unsigned h = 0;
    // As received: the hub checks it and drops nearly everything.
    if (!bytes.empty()) {
        RawEITSection raw(bytes.data(), static_cast<unsigned>(bytes.size()));
        h += guide.hub().deliver(raw, false);
        // The event loop is walked whether or not the hub took the section, so malformed loops
        // reach the iterator too.
        for (EITSectionConstIterator it = raw.begin(); it != raw.end(); ++it) h += it.isValid() ? it.id() : 1u;
    }
    // Made into a well-formed EIT section of the one service, with a correct CRC, so that its
    // event loop reaches the handler, the strategies and the banks.
    if (size >= 18) {
        std::vector<unsigned char> s(bytes);
        unsigned length = static_cast<unsigned>(size) - 3;
        // Gives 0x4E to 0x6F, the whole range of EIT table ids: a first byte of 0x02 becomes 0x50.
        unsigned tid = 0x4E + bytes[0] % 0x22;
        s[0] = static_cast<unsigned char>(tid);
        // The length counts what follows the third byte. For 1000 bytes it is 997 (0x3E5), stored
        // as 0xB3 0xE5, with the section syntax bit and the reserved bits set in the upper half.
        s[1] = static_cast<unsigned char>(0xB0 | (length >> 8 & 0x0F));
        s[2] = static_cast<unsigned char>(length);
        s[3] = SID >> 8;
        s[4] = SID & 0xFF;
        // Sets the current/next bit, marking the section as applicable now; the version bits stay
        // as the input has them.
        s[5] |= 0x01;
        s[8] = TSID >> 8;
        s[9] = TSID & 0xFF;
        s[10] = ONID >> 8;
        s[11] = ONID & 0xFF;
        // Computed after every header change, over all but the last four bytes, which then take
        // the CRC with its highest byte first.
        unsigned long crc = Quolt_CalculateCrcValue(0xFFFFFFFFul, s.data(), static_cast<unsigned>(size) - 4);
        for (unsigned i = 0; i < 4; ++i) s[size - 4 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
        RawEITSection fixed(s.data(), static_cast<unsigned>(s.size()));
        h += guide.hub().deliver(fixed, false);
    }
    return h + guide.seen();
}
