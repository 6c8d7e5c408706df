#include "slx/guide/ServiceEvent.h"

#include "slx/core/SIText.h"
#include "slx/descriptors/ComponentDescriptor.h"
#include "slx/descriptors/GuidanceDescriptor.h"
#include "slx/guide/AnyComponentMatcher.h"
#include "slx/guide/CridEventHelper.h"
#include "slx/guide/EITEventParseParams.h"
#include "slx/guide/EITEventRecord.h"
#include "slx/guide/PreferredServiceNameFinder.h"
#include "slx/guide/ServiceIdentifier.h"
#include "slx/tables/Guidance.h"

namespace {

// HD video: MPEG-2 video of types 0x09 to 0x10, H.264 video of types 0x0B, 0x0C, 0x0F, 0x10.
class HDVideoMatcher : public AnyComponentMatcher {
public:
    bool matches(const ComponentDescriptor& c) const override {
        unsigned type = c.componentType();
        if (c.streamContent() == 1) return type >= 0x09 && type <= 0x10;
        if (c.streamContent() == 5) return type == 0x0B || type == 0x0C || type == 0x0F || type == 0x10;
        return false;
    }
};

// Audio description: MPEG-1 layer 2 audio of types 0x40, 0x47, 0x48.
class AudioDescriptionMatcher : public AnyComponentMatcher {
public:
    bool matches(const ComponentDescriptor& c) const override {
        unsigned type = c.componentType();
        return c.streamContent() == 2 && (type == 0x40 || type == 0x47 || type == 0x48);
    }
};

// DVB subtitles: types 0x10 to 0x14 and 0x20 to 0x24.
class DvbSubtitlesMatcher : public AnyComponentMatcher {
public:
    bool matches(const ComponentDescriptor& c) const override {
        unsigned type = c.componentType();
        return c.streamContent() == 3 && ((type >= 0x10 && type <= 0x14) || (type >= 0x20 && type <= 0x24));
    }
};

UString decoded(const quolt::String& raw, bool carriageReturnsToSpaces) {
    UString out;
    if (raw.empty()) return out;
    SIText::extractLongName(raw, out);
    if (carriageReturnsToSpaces) out.replace(UString("\r"), UString(" "));
    return out;
}

}  // namespace

ServiceEvent::ServiceEvent() : m_country(0), m_onid(0), m_tsid(0), m_sid(0) {}

ServiceEvent::ServiceEvent(const ServiceEvent& other)
    : m_record(other.m_record ? new EITEventRecord(*other.m_record) : nullptr),
      m_country(other.m_country),
      m_onid(other.m_onid),
      m_tsid(other.m_tsid),
      m_sid(other.m_sid),
      m_serviceName(other.m_serviceName),
      m_shortServiceName(other.m_shortServiceName),
      m_crids(other.m_crids ? new CridEventHelper(*other.m_crids) : nullptr) {}

ServiceEvent& ServiceEvent::operator=(const ServiceEvent& other) {
    if (this == &other) return *this;
    m_record.reset(other.m_record ? new EITEventRecord(*other.m_record) : nullptr);
    m_crids.reset(other.m_crids ? new CridEventHelper(*other.m_crids) : nullptr);
    m_country = other.m_country;
    m_onid = other.m_onid;
    m_tsid = other.m_tsid;
    m_sid = other.m_sid;
    m_serviceName = other.m_serviceName;
    m_shortServiceName = other.m_shortServiceName;
    return *this;
}

ServiceEvent::~ServiceEvent() {}

ServiceEvent::ServiceEvent(const ServiceIdentifier& service, const EITEventRecord& record, CountryCode country, const SDT* sdt,
                           const ArrayOfLanguageCode& languages)
    : m_record(new EITEventRecord(record)), m_country(country), m_onid(service.onid()), m_tsid(service.tsid()), m_sid(service.sid()) {
    takeNames(sdt, languages);
}

ServiceEvent::ServiceEvent(const ServiceIdentifier& service, const EITEventKey& key, const DescriptorList& descriptors,
                           CountryCode country, const SDT* sdt, const ArrayOfLanguageCode& languages)
    : m_record(new EITEventRecord(key)), m_country(0), m_onid(0), m_tsid(0), m_sid(0) {
    EITEventParseParams params(key.state(), key.languageCode(), false, country);
    if (!m_record->copyDescriptorList(descriptors, params)) return;
    m_country = country;
    m_onid = service.onid();
    m_tsid = service.tsid();
    m_sid = service.sid();
    takeNames(sdt, languages);
}

void ServiceEvent::takeNames(const SDT* sdt, const ArrayOfLanguageCode& languages) {
    if (sdt == nullptr) return;
    unsigned nameId = m_record->descriptors().preferredServiceNameId();
    if (nameId == 0) return;
    PreferredServiceNameFinder::getPreferredServiceName(*sdt, languages, m_sid, static_cast<unsigned char>(nameId), m_serviceName,
                                                        m_shortServiceName);
}

bool ServiceEvent::valid() const { return m_record && m_record->state() != EVENT_NOT_WANTED; }
unsigned ServiceEvent::id() const { return m_record ? m_record->eventId() : 0u; }
bool ServiceEvent::isActual() const { return m_record && m_record->isActual(); }
unsigned ServiceEvent::state() const { return m_record ? static_cast<unsigned>(m_record->state()) : 0u; }

UString ServiceEvent::name() const { return m_record ? decoded(m_record->descriptors().name(), true) : UString(); }
UString ServiceEvent::description() const { return m_record ? decoded(m_record->descriptors().text(), false) : UString(); }

bool ServiceEvent::extendedDescription(ExtendedEventDescription& description) const {
    if (m_record) m_record->descriptors().extendedEventDescription(description, LanguageCode(), true);
    return !description.items.empty() || !description.text.empty();
}

DateTime ServiceEvent::startTime() const { return m_record ? DateTime(m_record->timeRange().cStartTime()) : DateTime(0); }
DateTime ServiceEvent::endTime() const { return m_record ? DateTime(m_record->timeRange().cEndTime()) : DateTime(0); }

GenreCode ServiceEvent::genre(unsigned eitType) const {
    return m_record ? m_record->descriptors().genre(m_onid, m_country, eitType) : static_cast<GenreCode>(0);
}
unsigned ServiceEvent::rawGenre() const { return m_record ? m_record->descriptors().genre() : 0u; }
unsigned ServiceEvent::smartSign() const { return m_record ? m_record->descriptors().smartSign() : 0u; }

ParentalRatingCode ServiceEvent::parentalRating(unsigned eitType, bool exactOnly) const {
    return m_record ? m_record->descriptors().parentalRating(m_onid, m_country, eitType, exactOnly) : NO_RATING;
}
unsigned ServiceEvent::rawParentalRating(bool exactOnly) const {
    return m_record ? m_record->descriptors().rawParentalRating(m_onid, m_country, exactOnly) : 0u;
}
bool ServiceEvent::conditionalAccessIdentifier() const { return m_record && m_record->descriptors().conditionalAccessIdentifier(); }
unsigned ServiceEvent::runningStatus() const { return valid() ? static_cast<unsigned>(m_record->key().runningStatus()) : 0u; }
bool ServiceEvent::isScrambled() const { return valid() && m_record->key().isScrambled(); }

UString ServiceEvent::guidanceInformation(unsigned char& type, bool& mode) const {
    type = 0;
    mode = false;
    if (!valid()) return UString();
    Descriptor d = m_record->descriptors().privateDescriptor(GUIDANCE_TAG, UK_SPECIFIER);
    if (d.isNull()) return UString();
    GuidanceDescriptor guidance(d);
    type = static_cast<unsigned char>(guidance.guidanceType());
    mode = guidance.guidanceMode() != 0;
    return guidance.guidanceText();
}

// With a preference list of n languages the guidance descriptors are visited in order: a match
// with the first language (or the only one) is taken at once; a match with a later language
// becomes the best one when it stands earlier than the best so far; the visit ends after n
// matches. Without a list, or without a match, the first descriptor is taken.
bool ServiceEvent::getGuidance(Guidance& guidance, const ArrayOfLanguageCode* languages) const {
    if (!valid()) return false;
    EITEventDescriptorList loop = m_record->descriptors();
    Descriptor chosen;
    unsigned n = languages != nullptr ? languages->size() : 0u;
    if (n > 0) {
        unsigned bestRank = n, matched = 0;
        for (unsigned i = 0; matched < n; ++i) {
            Descriptor d = loop.privateDescriptor(GUIDANCE_TAG, UK_SPECIFIER, i);
            if (d.isNull()) break;
            LanguageCode language = GuidanceDescriptor(d).languageCode();
            language.normalise();
            for (unsigned rank = 0; rank < n; ++rank) {
                LanguageCode wanted = (*languages)[rank];
                wanted.normalise();
                if (!(language == wanted)) continue;
                if (n == 1 || rank == 0) return guidance.set(GuidanceDescriptor(d));
                if (rank < bestRank) {
                    bestRank = rank;
                    chosen = d;
                }
                ++matched;
                break;
            }
        }
    }
    if (chosen.isNull()) chosen = loop.privateDescriptor(GUIDANCE_TAG, UK_SPECIFIER, 0);
    if (chosen.isNull()) return false;
    return guidance.set(GuidanceDescriptor(chosen));
}

const CridEventHelper* ServiceEvent::crids() const {
    if (!m_record) return nullptr;
    if (!m_crids) m_crids.reset(new CridEventHelper(*m_record, m_onid, m_tsid, m_sid));
    return m_crids.get();
}

UString ServiceEvent::programCrid() const { return crids() ? crids()->programmeCrid() : UString(); }
UString ServiceEvent::programCridWithoutImi() const { return crids() ? crids()->programmeCridWithoutImi() : UString(); }
bool ServiceEvent::isSplitEvent() const { return crids() && crids()->isSplitEvent(); }
unsigned ServiceEvent::numberOfSeriesCrids() const { return crids() ? crids()->getSeriesCrids().size() : 0u; }
unsigned ServiceEvent::numberOfRecommendCrids() const { return crids() ? crids()->getRecommendedCrids().size() : 0u; }
UString ServiceEvent::dvbLocation() const { return crids() ? crids()->dvbLocator() : UString(); }

void ServiceEvent::getSeriesCrids(ArrayOfUString& out) const {
    if (crids() == nullptr) return;
    for (const UString& crid : crids()->getSeriesCrids()) out.push_back(crid);
}

void ServiceEvent::getRecommendCrids(ArrayOfUString& out) const {
    if (crids() == nullptr) return;
    for (const UString& crid : crids()->getRecommendedCrids()) out.push_back(crid);
}

unsigned ServiceEvent::numberOfEventLinkages() const { return valid() ? m_record->descriptors().numberOfEventLinkages() : 0u; }

Descriptor ServiceEvent::eventLinkage(unsigned n) const { return valid() ? m_record->descriptors().eventLinkage(n) : Descriptor(); }

bool ServiceEvent::anyComponentMatches(const AnyComponentMatcher& matcher) const {
    if (!m_record) return false;
    EITEventDescriptorList loop = m_record->descriptors();
    for (unsigned i = 0;; ++i) {
        Descriptor d = loop.component(i);
        if (d.isNull()) return false;
        if (matcher.matches(ComponentDescriptor(d))) return true;
    }
}

bool ServiceEvent::hdVideo() const { return anyComponentMatches(HDVideoMatcher()); }
bool ServiceEvent::audioDescription() const { return anyComponentMatches(AudioDescriptionMatcher()); }
bool ServiceEvent::dvbSubtitles() const { return anyComponentMatches(DvbSubtitlesMatcher()); }
