// EITSectionHandler: turns one received EIT section into stored events. For each event entry it
// asks the trim strategy whether and in which form the event is wanted, finds the stored event it
// would replace, asks the replacement strategy, has the parse strategy pick the descriptors,
// makes room, stores the record and tells the tune strategy. Called by the EIT cache with the
// cache mutex held; it keeps no lock of its own.
#ifndef SLX_EITSECTIONHANDLER_H
#define SLX_EITSECTIONHANDLER_H

#include "slx/core/CountryIF.h"
#include "slx/core/LanguageCode.h"
#include "slx/guide/EITEventTimeRange.h"
#include "slx/guide/ServiceIdentifier.h"

class AnyEITEventParseStrategy;
class AnyEITEventReplacementStrategy;
class AnyEITEventTrimStrategy;
class AnyEITEventWindowServer;
class AnyEITNowNextEventBank;
class AnyEITScheduleEventBank;
class AnyEITTuneStrategy;
class AnyEITUsageRules;
class EITEventKey;
class EITEventRecord;
class EITSectionConstIterator;
class RawEITSection;

class EITSectionHandler {
public:
    enum : unsigned { WORK_BUFFER = 4096, SEGMENT_SECONDS = 10800, SECONDS_PER_DAY = 86400 };

    explicit EITSectionHandler(AnyEITUsageRules* usageRules = nullptr);
    ~EITSectionHandler();

    // The tune strategy may be null (no background tuning is built).
    bool initialise(AnyEITEventParseStrategy& parse, AnyEITEventReplacementStrategy& replacement, AnyEITEventTrimStrategy& trim,
                    AnyEITTuneStrategy* tune, AnyEITEventWindowServer& windows, AnyEITNowNextEventBank& nowNext,
                    AnyEITScheduleEventBank& schedule);
    void setLanguage(const LanguageCode& language) { m_language = language; }
    // Also makes the country's main language the event language.
    void setCountry(CountryCode country);
    const LanguageCode& language() const { return m_language; }
    CountryCode country() const { return m_country; }

    // Stores the section's events; changed is widened over each event stored. An invalid entry
    // ends the section; the events stored before it stay, and the result is whether any event
    // was stored.
    bool handle(const RawEITSection& section, EITEventTimeRange& changed);

private:
    EITSectionHandler(const EITSectionHandler&) = delete;
    EITSectionHandler& operator=(const EITSectionHandler&) = delete;

    bool storeEvent(const EITEventRecord* existing, const EITSectionConstIterator& entry, const EITEventKey& key, unsigned index,
                    bool presentFollowing, unsigned segment);

    AnyEITEventParseStrategy* m_parse;
    AnyEITEventReplacementStrategy* m_replacement;
    AnyEITEventTrimStrategy* m_trim;
    AnyEITTuneStrategy* m_tune;
    AnyEITEventWindowServer* m_windows;
    AnyEITNowNextEventBank* m_nowNext;
    AnyEITScheduleEventBank* m_schedule;
    LanguageCode m_language;
    CountryCode m_country;
    bool m_initialised;
    unsigned char* m_workBuffer;
    AnyEITUsageRules* m_usageRules;
};

#endif
