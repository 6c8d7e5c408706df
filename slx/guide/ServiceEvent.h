// ServiceEvent: the event record the control API hands to its clients: a copy of one stored EIT
// event with the ids of its service, the country its genres and ratings are mapped for, and the
// broadcaster's preferred service name for it. Names, texts, genres, ratings, guidance,
// component hints and links are decoded from the record's descriptor loop on each call; the
// CRIDs and the DVB locator once, on first use (so one event must not be queried from two
// threads at once, even through a const reference).
#ifndef SLX_SERVICEEVENT_H
#define SLX_SERVICEEVENT_H

#include "slx/acquisition/ArrayOfLanguageCode.h"
#include "slx/core/CountryIF.h"
#include "slx/core/GenreCode.h"
#include "slx/core/ParentalRatingCode.h"
#include "slx/descriptors/Descriptor.h"
#include "slx/guide/ArrayOfUString.h"
#include "slx/guide/ExtendedEventDescription.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

#include <memory>

class AnyComponentMatcher;
class CridEventHelper;
class DescriptorList;
class EITEventKey;
class EITEventRecord;
class Guidance;
class SDT;
class ServiceIdentifier;

class ServiceEvent {
public:
    enum : unsigned { GUIDANCE_TAG = 0x89, UK_SPECIFIER = 0x233A, NO_RATING = 255 };

    ServiceEvent();
    ServiceEvent(const ServiceEvent& other);
    ServiceEvent& operator=(const ServiceEvent& other);
    ~ServiceEvent();

    // The EIT cache's form: a copy of the record; with an SDT, the preferred service name.
    ServiceEvent(const ServiceIdentifier& service, const EITEventRecord& record, CountryCode country, const SDT* sdt,
                 const ArrayOfLanguageCode& languages);
    // A record made of the key and the descriptors (with the key's state and language); the ids,
    // country and names only when that copy succeeds (else the event is not valid).
    ServiceEvent(const ServiceIdentifier& service, const EITEventKey& key, const DescriptorList& descriptors, CountryCode country,
                 const SDT* sdt, const ArrayOfLanguageCode& languages);

    bool valid() const;
    unsigned id() const;
    bool isActual() const;
    unsigned state() const;
    // The first short event descriptor's name (carriage returns become spaces) and text.
    UString name() const;
    UString description() const;
    // Adds the extended event descriptors of every language; true when the description then
    // holds an item or text.
    bool extendedDescription(ExtendedEventDescription& description) const;
    DateTime startTime() const;
    DateTime endTime() const;
    GenreCode genre(unsigned eitType) const;
    unsigned rawGenre() const;
    unsigned smartSign() const;
    ParentalRatingCode parentalRating(unsigned eitType, bool exactOnly) const;
    unsigned rawParentalRating(bool exactOnly) const;
    bool conditionalAccessIdentifier() const;
    unsigned runningStatus() const;
    bool isScrambled() const;
    // The first guidance descriptor's text, type and mode (empty, 0, false when none).
    UString guidanceInformation(unsigned char& type, bool& mode) const;
    // The guidance in the first of the languages that has one (see the source); false when none.
    bool getGuidance(Guidance& guidance, const ArrayOfLanguageCode* languages) const;

    unsigned onid() const { return m_onid; }
    unsigned tsid() const { return m_tsid; }
    unsigned sid() const { return m_sid; }
    const UString& serviceName() const { return m_serviceName; }
    const UString& shortServiceName() const { return m_shortServiceName; }
    CountryCode country() const { return m_country; }

    UString programCrid() const;
    UString programCridWithoutImi() const;
    bool isSplitEvent() const;
    unsigned numberOfSeriesCrids() const;
    void getSeriesCrids(ArrayOfUString& out) const;
    unsigned numberOfRecommendCrids() const;
    void getRecommendCrids(ArrayOfUString& out) const;
    bool isPartOfSeries() const { return numberOfSeriesCrids() > 0; }
    bool hasRecommendation() const { return numberOfRecommendCrids() > 0; }
    UString dvbLocation() const;

    bool hasEventLinkage() const { return numberOfEventLinkages() > 0; }
    unsigned numberOfEventLinkages() const;
    Descriptor eventLinkage(unsigned n) const;

    bool hdVideo() const;
    bool audioDescription() const;
    bool dvbSubtitles() const;

    // The record (null for the empty event).
    const EITEventRecord* record() const { return m_record.get(); }

private:
    void takeNames(const SDT* sdt, const ArrayOfLanguageCode& languages);
    const CridEventHelper* crids() const;
    bool anyComponentMatches(const AnyComponentMatcher& matcher) const;

    std::unique_ptr<EITEventRecord> m_record;
    CountryCode m_country;
    unsigned short m_onid;
    unsigned short m_tsid;
    unsigned short m_sid;
    UString m_serviceName;
    UString m_shortServiceName;
    mutable std::unique_ptr<CridEventHelper> m_crids;
};

#endif
