// The French capture's events through the control API: every present event and every stored
// schedule event of the multiplex's own services has the name, text, genre bytes and French
// rating that libdvbpsi's descriptor decoders read from the same bytes.
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "platform/chip/Demux.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/core/SIText.h"
#include "slx/guide/EITCache.h"
#include "slx/guide/EITHub.h"
#include "slx/guide/EventCacheSettings.h"
#include "slx/guide/NowNextCache.h"
#include "slx/guide/NullHomeMultiplexSeeker.h"
#include "slx/guide/RawEITSection.h"
#include "slx/guide/ScheduleCache.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/selection/TunerCollection.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/NullChannelAccessFilter.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/slx/guide/GuideTestSupport.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/FixedTimeKeeper.h"
#include "tests/support/SectionReassembler.h"
#include "utilities/QuoltTimer.h"

#include <dvbpsi/dvbpsi.h>
#include <dvbpsi/descriptor.h>
#include <dvbpsi/dr_4d.h>
#include <dvbpsi/dr_54.h>
#include <dvbpsi/dr_55.h>
#include "tests/support/EmptySdtCache.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <tuple>

namespace {

typedef testsupport::EmptySdtCache NoSdts;

// Offers its one tuner at index 0 and null at other indexes, in step with numberOfTuners(). The
// tuner and the EIT hub are borrowed by reference, so both must outlive it.
class CaptureSetTop : public NullSetTop {
public:
    CaptureSetTop(ServiceList& list, AnyTuner& tuner, EITHub& hub) : NullSetTop(&list), m_tuner(tuner), m_hub(hub) {}
    AnyTuner* tuner(unsigned index) override { return index == 0 ? &m_tuner : nullptr; }
    PMTHub* pmtHub(unsigned) override { return nullptr; }
    unsigned numberOfTuners() override { return 1; }
    EITHub* eitHub() override { return &m_hub; }

private:
    AnyTuner& m_tuner;
    EITHub& m_hub;
};

// What libdvbpsi reads from an event's descriptors.
struct Expected {
    // A descriptor that is missing or can't be decoded leaves its field empty or 0, and the
    // receiver's event must then show the same.
    std::string name, text;
    unsigned genre = 0;
    unsigned rating = 0;
};

// The bytes that libdvbpsi picked out go through the receiver's own SIText, so the comparison
// checks which bytes were taken, not the character conversion itself. A length of 0 gives an empty
// string.
std::string decoded(const uint8_t* bytes, int length) {
    UString out;
    if (length > 0) SIText::extractLongName(quolt::String(bytes, static_cast<unsigned>(length)), out);
    return std::string(out.charArray(), out.byteLength());
}

// For each of the three tags the first descriptor that decodes wins. A flag is set only after a
// successful decode, so one that fails doesn't hide a later one with the same tag.
Expected expectedOf(const dvbpsipeer::EitEventRecord& event) {
    Expected e;
    bool shortSeen = false, contentSeen = false, ratingSeen = false;
    for (const dvbpsipeer::Bytes& d : event.descriptors) {
        // Each entry holds the tag, the length and then the payload, so it must have at least two
        // bytes.
        dvbpsi_descriptor_t* descriptor = dvbpsi_NewDescriptor(d[0], d[1], const_cast<uint8_t*>(d.data() + 2));
        if (d[0] == 0x4D && !shortSeen) {
            if (dvbpsi_short_event_dr_t* s = dvbpsi_DecodeShortEventDr(descriptor)) {
                e.name = decoded(s->i_event_name, s->i_event_name_length);
                // Carriage returns become spaces in the name only; the text is compared just as it
                // was decoded.
                for (char& c : e.name) {
                    if (c == '\r') c = ' ';
                }
                e.text = decoded(s->i_text, s->i_text_length);
                shortSeen = true;
            }
        } else if (d[0] == 0x54 && !contentSeen) {
            if (dvbpsi_content_dr_t* c = dvbpsi_DecodeContentDr(descriptor)) {
                // Only the first entry counts: type 0x14 with user byte 0x02 gives 0x1402. A
                // descriptor without entries leaves 0 but is still marked as seen, so a later one
                // is ignored.
                if (c->i_contents_number > 0) e.genre = static_cast<unsigned>(c->p_content[0].i_type) << 8 | c->p_content[0].i_user_byte;
                contentSeen = true;
            }
        } else if (d[0] == 0x55 && !ratingSeen) {
            if (dvbpsi_parental_rating_dr_t* r = dvbpsi_DecodeParentalRatingDr(descriptor)) {
                // The French entry, else the first one (the receiver's rule without an exact match).
                bool french = false;
                // Entries GBR 5 and FRA 8 set the rating to 5 at i = 0 and to 8 at i = 1, where
                // the loop stops. With GBR 5 and DEU 6 the 5 stays.
                for (int i = 0; i < r->i_ratings_number && !french; ++i) {
                    uint32_t code = r->p_parental_rating[i].i_country_code;
                    // The code has its three letters in the low 24 bits, the first one highest:
                    // 0x465241 is "FRA". Through toupper "fra" matches as well.
                    french = std::toupper(code >> 16 & 0xFF) == 'F' && std::toupper(code >> 8 & 0xFF) == 'R' && std::toupper(code & 0xFF) == 'A';
                    if (french || i == 0) e.rating = r->p_parental_rating[i].i_rating;
                }
                ratingSeen = true;
            }
        }
        // This frees the decoded structure along with the descriptor, so s, c and r must not be
        // used after it; the expected strings are copies.
        dvbpsi_DeleteDescriptors(descriptor);
    }
    return e;
}

TEST(GuideCapture, EventsThroughTheControlApiMatchLibdvbpsisDecode) {
    ASSERT_TRUE(QuoltTimerInitialise());
    std::vector<testsupport::TsSection> sections =
        testsupport::reassembleSections(testsupport::readFile(std::string(QUOLT_FIXTURES_DIR) + "/streams/fr-dvbt-r4-si-epg.ts"), {0x12});

    // The multiplex's own services (actual tables), and the capture's time (its first present event).
    typedef std::tuple<unsigned, unsigned, unsigned> Triplet;
    std::map<Triplet, int> handles;
    unsigned now = 0;
    for (const testsupport::TsSection& s : sections) {
        if (s.bytes[0] != 0x4E) continue;
        for (const dvbpsipeer::EitEventRecord& e : dvbpsipeer::decodeEitSection(s.bytes)) {
            // The 0 is a placeholder until the handles are given out below. A service with many
            // events still gets one entry, since emplace leaves an existing key alone.
            handles.emplace(Triplet(e.onid, e.tsid, e.serviceId), 0);
            // Section number 0 of table 0x4E carries the present event and section 1 the following
            // one. A now of 0 stands for "not found yet".
            if (now == 0 && s.bytes[6] == 0) {
                RawEITSection raw(s.bytes.data(), static_cast<unsigned>(s.bytes.size()));
                now = raw.begin().timeRange().cStartTime();
            }
        }
    }
    ASSERT_FALSE(handles.empty());
    CommonServiceList list(0x9000);
    list.initialise(1000);
    int next = 100;
    for (auto& h : handles) {
        // Handles start at 100 and follow the map's order of network, stream and service id. The
        // same number is also passed as the logical channel number.
        h.second = next++;
        ASSERT_TRUE(list.addService(Service(quolt::String("S"), quolt::String("P"), std::get<2>(h.first), h.second, h.second, -1, -1,
                                            static_cast<int>(std::get<0>(h.first)), static_cast<int>(std::get<1>(h.first)), 0x20FA, 256, -1,
                                            4, 1, NETWORK_TERRESTRIAL, 7)));
    }
    // 100 is the first handle given out above, so this line has to change together with the start
    // value of next.
    list.markServiceUIDeletedState(100, false, true, false);

    Demux::instance().reset();
    FilterBank bank{ZAZ_SOURCE_TS_FILE_PLAYER};
    ASSERT_TRUE(bank.initialise());
    // The clock stands at the capture's own time, so the result doesn't depend on the day the test
    // is run.
    testsupport::FixedTimeKeeper clock(true, now);
    TunerCollection tuners;
    NullChannelAccessFilter filter;
    NullHomeMultiplexSeeker seeker;
    guidetest::EmptyNITs nits;
    NoSdts sdts;
    std::unique_ptr<EITCache> cache(new EITCache(tuners, filter, list, clock, nits, 5242880, 1, seeker));
    ASSERT_TRUE(cache->initialise(nullptr, nullptr));
    cache->setCountry(4);
    cache->serviceListChanged();
    std::unique_ptr<EITHub> hub(new EITHub(bank, nullptr, *cache, nullptr));
    ASSERT_TRUE(hub->initialise());
    std::unique_ptr<NowNextCache> nowNext(new NowNextCache(*hub, sdts, list));
    std::unique_ptr<ScheduleCache> schedule(new ScheduleCache(*hub, sdts, list));
    ASSERT_TRUE(nowNext->initialise() && schedule->initialise());
    TestTuner tuner{0};
    CaptureSetTop setTop(list, tuner, *hub);
    TestTimeKeeper timeKeeper;
    ControlTaskCollaborators c;
    c.timeKeeper = &timeKeeper;
    c.eitCacheController = &cache->cacheController();
    c.nowNextCache = nowNext.get();
    c.scheduleCache = schedule.get();
    std::unique_ptr<IVRAControlTask> task(new IVRAControlTask(setTop, c));
    ASSERT_TRUE(task->initialise());
    std::unique_ptr<IVRAControlInterface> api(new IVRAControlInterface(*task));
    EventCacheSettings settings;
    settings.dayLimit = 8;
    settings.prioritisedHours = 24;
    settings.fullEventFields = 767;
    settings.basicEventFields = 1;
    // The cache has to be switched on before anything is delivered, because the hub refuses
    // sections until then.
    ASSERT_TRUE(api->enableEventCache(settings));

    // The trim strategy lays out its slices on its first timer: until then no schedule is kept.
    auto deliver = [&](const testsupport::TsSection& s) {
        RawEITSection raw(s.bytes.data(), static_cast<unsigned>(s.bytes.size()));
        return hub->deliver(raw, false);
    };
    // The first schedule section that the hub accepts ends this loop and shows that schedules are
    // now kept. Sections with a bad CRC are skipped up front instead of being offered over and
    // over.
    for (const testsupport::TsSection& s : sections) {
        if (s.bytes[0] < 0x50 || s.bytes[0] > 0x5F || !RawEITSection(s.bytes.data(), static_cast<unsigned>(s.bytes.size())).crcCheckPasses()) {
            continue;
        }
        if (eventually([&] { return deliver(s); })) break;
    }
    std::map<Triplet, dvbpsipeer::EitEventRecord> present;
    std::map<std::pair<int, unsigned>, dvbpsipeer::EitEventRecord> scheduled;
    for (const testsupport::TsSection& s : sections) {
        // Sections of foreign services go in too; the checks below only keep them out of the
        // expectations.
        deliver(s);
        std::vector<dvbpsipeer::EitEventRecord> events = dvbpsipeer::decodeEitSection(s.bytes);
        if (events.empty()) continue;
        Triplet t(events[0].onid, events[0].tsid, events[0].serviceId);
        // The count() check comes first because handles[t] would insert an unknown service with
        // handle 0.
        if (handles.count(t) == 0) continue;
        // Later sections overwrite earlier ones, so each service ends with the last present event
        // of the capture, which is the one the cache should hold after the full run.
        if (s.bytes[0] == 0x4E && s.bytes[6] == 0) present[t] = events[0];
        if (s.bytes[0] >= 0x50 && s.bytes[0] <= 0x5F) {
            for (const dvbpsipeer::EitEventRecord& e : events) scheduled[std::make_pair(handles[t], e.eventId)] = e;
        }
    }

    unsigned compared = 0;
    for (const auto& p : present) {
        ServiceEvent now_, next_;
        ASSERT_TRUE(api->queryNowNext(handles[p.first], now_, next_));
        if (now_.id() != p.second.eventId) continue;  // a later version replaced it
        Expected e = expectedOf(p.second);
        EXPECT_EQ(e.name, std::string(now_.name().charArray()));
        EXPECT_EQ(e.text, std::string(now_.description().charArray()));
        EXPECT_EQ(e.genre, now_.rawGenre());
        EXPECT_EQ(e.rating, now_.rawParentalRating(false));
        ++compared;
    }
    // Events may be skipped above, so without this check the test could pass with nothing
    // compared.
    EXPECT_GT(compared, 0u);
    unsigned scheduleCompared = 0;
    for (const auto& s : scheduled) {
        ServiceEvent event;
        if (!api->querySchedule(static_cast<int>(s.first.second), s.first.first, event)) continue;  // trimmed or outside the window
        Expected e = expectedOf(s.second);
        EXPECT_EQ(e.name, std::string(event.name().charArray())) << s.first.second;
        EXPECT_EQ(e.text, std::string(event.description().charArray()));
        if (event.state() == 2) {  // kept whole; a basic event keeps its names only
            EXPECT_EQ(e.genre, event.rawGenre());
            EXPECT_EQ(e.rating, event.rawParentalRating(false));
        }
        ++scheduleCompared;
    }
    EXPECT_GT(scheduleCompared, 50u);

    // The users go before what they use: the interface before the task, the task before the
    // caches, those before the hub, and the hub before the EIT cache. All must be gone before the
    // timers are terminated, which the end of the scope would be too late for.
    api.reset();
    task.reset();
    nowNext.reset();
    schedule.reset();
    hub.reset();
    cache.reset();
    QuoltTimerTerminate();
}

}  // namespace
