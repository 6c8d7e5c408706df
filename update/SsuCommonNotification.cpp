/*
 * Parses one update notification and answers questions about it. LoadsFromStream checks the
 * manufacturer, picks the first platform that matches this receiver and files the common and the
 * platform descriptors in two records, m_common and m_platform. The getters read those records,
 * and for the update attributes and the location the platform's entry takes precedence. For an
 * announcement the records are gathered into a SoftwareUpdateInformation that owns everything the
 * notifier is shown.
 */
#include "update/SsuCommonNotification.h"

#include "dsmcc_src/AnyCompatibilityHost.h"
#include "slx/core/BitReader.h"
#include "slx/dsmcc/AnyDiruSoftwareUpdateNotifier.h"

#include <cstring>

namespace {

const unsigned TAG_SCHEDULING = 0x01;
const unsigned TAG_UPDATE = 0x02;
const unsigned TAG_SSU_LOCATION = 0x03;
const unsigned TAG_MESSAGE = 0x04;
const unsigned TAG_SUBGROUP_ASSOCIATION = 0x0B;
const unsigned TAG_PRIVATE_DATA_SPECIFIER = 0x5F;
const unsigned SSU_DATA_BROADCAST_ID = 0x000A;

// True when the loop is a whole list of descriptors (tag, 8-bit length, body), none overrunning.
bool descriptorsFit(BitReader loop) {
    // The reader is taken by value, so the caller's own position does not move and it can walk the
    // same loop afterwards.
    while (!loop.atEnd()) {
        loop.getUInt8();
        loop.skip(loop.getUInt8());
        if (loop.error()) return false;
    }
    return !loop.error();
}

}  // namespace

// ---- SchedulingDescriptor ----

bool SsuCommonNotification::SchedulingDescriptor::LoadsFromStream(const unsigned char* body, unsigned length) {
    // Cleared first, so that a failed load does not leave an earlier schedule valid.
    m_valid = false;
    BitReader r(body, length);
    // 14 bytes are 5 for the start, 5 for the end, 1 of flags and units, and 3 for period,
    // duration and cycle time.
    if (!r.canRead(14)) return false;
    // The raw times are kept beside the converted ones because fill passes them on unconverted.
    memcpy(m_rawStart, body, 5);
    memcpy(m_rawEnd, body + 5, 5);
    r.skip(10);
    m_finalAvailability = r.getBits(1);
    m_periodicity = r.getBits(1);
    m_periodUnit = r.getBits(2);
    m_durationUnit = r.getBits(2);
    m_cycleUnit = r.getBits(2);
    m_period = r.getUInt8();
    m_duration = r.getUInt8();
    m_cycle = r.getUInt8();
    m_start = c5DateTime(m_rawStart);
    m_end = c5DateTime(m_rawEnd);
    m_valid = !r.error();
    return m_valid;
}

unsigned SsuCommonNotification::SchedulingDescriptor::ConvertScheduleUnitToSecs(unsigned unit, unsigned value) {
    // Units 0 to 3 are seconds, minutes, hours and days: unit 2 with value 3 gives 10800. Values
    // come from single bytes, so the largest product, 255 days or 22032000 seconds, fits easily.
    static const unsigned factors[4] = {1, 60, 3600, 86400};
    return value * factors[unit & 3];
}

// True when an update begun at this time can still see one full cycle before the availability
// ends. An invalid schedule matches no time.
bool SsuCommonNotification::SchedulingDescriptor::IsDateTimeWithinSchedule(const DateTime& time) const {
    if (!m_valid) return false;
    long long t = time.cTime32();
    long long start = m_start.cTime32();
    long long end = m_end.cTime32();
    long long cycle = ConvertScheduleUnitToSecs(m_cycleUnit, m_cycle);
    // The cycle time is taken off the end, so the last moments of the schedule no longer count.
    if (t < start || t > end - cycle) return false;
    if (!m_periodicity) return true;
    long long period = ConvertScheduleUnitToSecs(m_periodUnit, m_period);
    // A zero period would make the remainder below divide by zero.
    if (period == 0) return false;
    long long duration = ConvertScheduleUnitToSecs(m_durationUnit, m_duration);
    // The remainder is the time since the current period began. With a period of 1 day, a duration
    // of 2 hours and a cycle of 10 minutes, the first 6600 seconds of each day-long period count,
    // that is 1 hour 50 minutes. A cycle longer than the duration makes the right side negative,
    // and nothing matches.
    return (t - start) % period <= duration - cycle;
}

void SsuCommonNotification::SchedulingDescriptor::fill(DIRU_SoftwareUpdateSchedule& schedule) const {
    memcpy(schedule.startDateTime, m_rawStart, 5);
    memcpy(schedule.endDateTime, m_rawEnd, 5);
    schedule.finalAvailability = static_cast<uint8_t>(m_finalAvailability);
    schedule.periodicityFlag = static_cast<uint8_t>(m_periodicity);
    schedule.period = static_cast<uint8_t>(m_period);
    schedule.periodUnit = static_cast<DIRU_SoftwareUpdateTimeUnit>(m_periodUnit);
    schedule.duration = static_cast<uint8_t>(m_duration);
    schedule.durationUnit = static_cast<DIRU_SoftwareUpdateTimeUnit>(m_durationUnit);
    schedule.estimatedCycleTime = static_cast<uint8_t>(m_cycle);
    schedule.estimatedCycleTimeUnit = static_cast<DIRU_SoftwareUpdateTimeUnit>(m_cycleUnit);
}

// ---- MessageDescriptor ----

bool SsuCommonNotification::MessageDescriptor::LoadsFromStream(const unsigned char* body, unsigned length) {
    // One byte of part numbers and three of language come first, so a body of 4 bytes has no text
    // and is refused.
    if (body == nullptr || length <= 4) return false;
    // The high half is this part's number and the low half the last part's: 0x12 is part 1 where
    // the last is 2.
    m_number = body[0] >> 4;
    m_lastNumber = body[0] & 0x0F;
    memcpy(m_language, body + 1, 3);
    // The terminator lets the language be used as a C string; it is also copied along with the
    // three letters into the announcement.
    m_language[3] = 0;
    m_text.assign(body + 4, body + length);
    return true;
}

// The language and text pointers refer to this object's own storage and are good only while it
// lives unchanged.
void SsuCommonNotification::MessageDescriptor::GetAttributes(unsigned& number, unsigned& lastNumber,
                                                             const char*& language, unsigned& length,
                                                             const unsigned char*& text) const {
    number = m_number;
    lastNumber = m_lastNumber;
    language = m_language;
    length = static_cast<unsigned>(m_text.size());
    text = m_text.data();
}

unsigned SsuCommonNotification::PrivateDataSpecifierDescriptor::GetPrivateDataSpecifier() const {
    BitReader r(m_bytes.data(), static_cast<unsigned>(m_bytes.size()));
    return r.getUInt32();
}

// ---- SsuCommonNotification ----

bool SsuCommonNotification::processUserDefinedDescriptor(unsigned, const unsigned char*, unsigned) { return false; }

// Walks one descriptor loop (already checked whole) into its record.
bool SsuCommonNotification::processLoop(BitReader loop, CommonOperationalDescriptorLoop& into) {
    while (!loop.atEnd()) {
        unsigned tag = loop.getUInt8();
        unsigned length = loop.getUInt8();
        const unsigned char* body = loop.current();
        // Taking the body out as its own reader moves the loop to the next descriptor at once, so
        // unknown tags and bodies that are only partly read need no skipping. body is noted before
        // that, while the loop still stands at its start.
        BitReader d = loop.getReaderWithLength(length);
        if (loop.error()) return false;
        switch (tag) {
        case TAG_SCHEDULING: {
            std::unique_ptr<SchedulingDescriptor> schedule(new SchedulingDescriptor);
            // A descriptor that does not parse is dropped without failing the loop. Schedules and
            // messages accumulate, whereas a repeated update, location or subgroup descriptor
            // overwrites the earlier one.
            if (schedule->LoadsFromStream(body, length)) into.schedules.push_back(std::move(schedule));
            break;
        }
        case TAG_UPDATE: {
            unsigned b = d.getUInt8();
            if (d.error()) break;
            into.updatePresent = true;
            // One byte holds 2 bits of flag, 4 of method and 2 of priority at the ends used here:
            // 0x49 gives flag 1, method 2 and priority 1.
            into.updateFlag = b >> 6;
            into.updateMethod = (b >> 2) & 0x0F;
            into.updatePriority = b & 0x03;
            break;
        }
        case TAG_SSU_LOCATION: {
            unsigned id = d.getUInt16();
            unsigned tagValue = d.getUInt16();
            // Location descriptors with another data broadcast id are ignored, so their second
            // field is not mistaken for an association tag.
            if (!d.error() && id == SSU_DATA_BROADCAST_ID) {
                into.location.present = true;
                into.location.associationTag = tagValue;
            }
            break;
        }
        case TAG_MESSAGE: {
            std::unique_ptr<MessageDescriptor> message(new MessageDescriptor);
            if (message->LoadsFromStream(body, length)) into.messages.push_back(std::move(message));
            break;
        }
        case TAG_SUBGROUP_ASSOCIATION:
            if (length == 5) {
                into.subgroup.present = true;
                into.subgroup.tag24 = d.getUInt24();
                into.subgroup.tag16 = d.getUInt16();
            }
            break;
        case TAG_PRIVATE_DATA_SPECIFIER: {
            PrivateDataSpecifierDescriptor specifier(body, length);
            (void)specifier;
            break;
        }
        default:
            processUserDefinedDescriptor(tag, body, length);
            break;
        }
    }
    return true;
}

bool SsuCommonNotification::LoadsFromStream(const unsigned char* body, unsigned length) {
    BitReader r(body, length);
    unsigned oui = r.getUInt24();
    r.skip(1);  // processing_order
    BitReader common = r.getReaderWithLength12();
    // A notification for another manufacturer, or with no host to ask, is refused before its
    // descriptors are looked at.
    if (r.error() || m_host == nullptr || !m_host->isDescriptionApplicable(0, oui, 0, 0, false)) return false;
    if (!descriptorsFit(common)) return false;

    // Platforms: the first whose compatibility descriptor matches this receiver is taken.
    BitReader operational;
    bool matched = false;
    // Stops once four or fewer bytes are left, so a short tail is not parsed as another platform.
    while (r.remaining() > 4) {
        CompatabilityDescriptor compatibility;
        bool matches = compatibility.LoadsFromStream(r.current(), r.remaining(), true, m_host);
        // No match and a malformed descriptor are different outcomes: the first moves on to the
        // next platform, the second refuses the whole notification.
        if (!compatibility.IsValid()) return false;
        r.skip(compatibility.GetPayloadStart());
        BitReader platform = r.getReaderWithLength(r.getUInt16());
        BitReader target = platform.getReaderWithLength12();
        BitReader operationalLoop = platform.getReaderWithLength12();
        // The framing is checked for platforms that do not match as well, so damage ahead of the
        // matching one is noticed. Platforms after the match are not examined.
        if (r.error() || platform.error() || !descriptorsFit(target) || !descriptorsFit(operationalLoop)) return false;
        if (matches) {
            // Kept because the announcement takes its software version from the matching
            // descriptor.
            m_compatibility = compatibility;
            operational = operationalLoop;
            matched = true;
            break;
        }
    }
    if (!matched) return false;
    // Nothing is filed before this point, so a notification refused above leaves both records as
    // they were.
    return processLoop(common, m_common) && processLoop(operational, m_platform);
}

bool SsuCommonNotification::GetUpdateAttributes(unsigned& flag, unsigned& method, unsigned& priority) const {
    // The record is chosen as a whole: flag, method and priority come from the same descriptor and
    // are never mixed between the two loops.
    const CommonOperationalDescriptorLoop& loop = m_platform.updatePresent ? m_platform : m_common;
    if (!loop.updatePresent) return false;
    flag = loop.updateFlag;
    method = loop.updateMethod;
    priority = loop.updatePriority;
    return true;
}

bool SsuCommonNotification::GetSsuLocationAssociationTag(unsigned& tag) const {
    const CommonOperationalDescriptorLoop& loop = m_platform.location.present ? m_platform : m_common;
    if (!loop.location.present) return false;
    tag = loop.location.associationTag;
    return true;
}

bool SsuCommonNotification::GetSubgroupAssociation(unsigned& tag24, unsigned& tag16) const {
    // Unlike the location, the subgroup is answered from the platform loop alone, with no fallback
    // to the common one.
    if (!m_platform.subgroup.present) return false;
    tag24 = m_platform.subgroup.tag24;
    tag16 = m_platform.subgroup.tag16;
    return true;
}

const SsuCommonNotification::SchedulingDescriptor* SsuCommonNotification::GetFirstSchedulingDescriptor() const {
    // The cursor belongs to the notification, not to the caller, so two walks over the schedules
    // at the same time would disturb each other. The message walk has its own cursor.
    m_scheduleCursor = 0;
    return GetNextSchedulingDescriptor();
}

const SsuCommonNotification::SchedulingDescriptor* SsuCommonNotification::GetNextSchedulingDescriptor() const {
    const auto& list = schedules();
    // Returns null at the end and stays there until GetFirstSchedulingDescriptor rewinds. The
    // descriptors remain owned by the list.
    return m_scheduleCursor < list.size() ? list[m_scheduleCursor++].get() : nullptr;
}

const SsuCommonNotification::MessageDescriptor* SsuCommonNotification::GetFirstMessageDescriptor() const {
    m_messageCursor = 0;
    return GetNextMessageDescriptor();
}

const SsuCommonNotification::MessageDescriptor* SsuCommonNotification::GetNextMessageDescriptor() const {
    const auto& list = messages();
    return m_messageCursor < list.size() ? list[m_messageCursor++].get() : nullptr;
}

// Three answers: 0 when there are no schedules, 1 when at least one covers the time, and 2 when
// there are some but none does. A caller must not treat the result as a plain true or false.
int SsuCommonNotification::IsDateTimeWithinSchedule(const DateTime& time) const {
    const auto& list = schedules();
    if (list.empty()) return 0;
    for (const auto& schedule : list) {
        if (schedule->IsDateTimeWithinSchedule(time)) return 1;
    }
    return 2;
}

std::unique_ptr<SsuCommonNotification::SoftwareUpdateInformation>
SsuCommonNotification::AllocateSoftwareUpdateInformation() const {
    std::unique_ptr<SoftwareUpdateInformation> info(new SoftwareUpdateInformation);
    unsigned flag = 0, method = 0, priority = 0;
    // Flag 0 becomes download type 2, flag 1 stays 1 and other flags become 0. Without update
    // attributes the type keeps its initial value.
    if (GetUpdateAttributes(flag, method, priority)) info->downloadType = flag == 0 ? 2 : (flag == 1 ? 1 : 0);

    // Texts: each part 0 starts a text; parts 1, 2, ... of the same language follow in order.
    const auto& list = messages();
    std::vector<const MessageDescriptor*> starts;
    for (const auto& message : list) {
        if (message->number() == 0) {
            // starts and textBytes grow together, so index e means the same text in both.
            starts.push_back(message.get());
            info->textBytes.push_back(message->text());
        }
    }
    // Searching by part number puts the text in order even when the descriptors are not. The first
    // number no message carries ends it: with parts 0, 1 and 3, part 3 is left out. Numbers have 4
    // bits, so the loop ends at 16 at the latest.
    for (unsigned k = 1;; ++k) {
        bool carried = false;
        for (const auto& message : list) carried = carried || message->number() == k;
        if (!carried) break;
        for (size_t e = 0; e < starts.size(); ++e) {
            for (const auto& message : list) {
                if (message->number() == k && memcmp(message->language(), starts[e]->language(), 3) == 0) {
                    info->textBytes[e].insert(info->textBytes[e].end(), message->text().begin(), message->text().end());
                }
            }
        }
    }
    // The pointers are taken only now, after all parts are appended, because an insert may move
    // the bytes.
    for (size_t e = 0; e < starts.size(); ++e) {
        DIRU_SoftwareUpdateMessageText text{};
        memcpy(text.language, starts[e]->language(), 4);
        text.length = static_cast<uint32_t>(info->textBytes[e].size());
        text.text = info->textBytes[e].data();
        info->texts.push_back(text);
    }
    for (const auto& schedule : schedules()) {
        DIRU_SoftwareUpdateSchedule record{};
        schedule->fill(record);
        info->schedules.push_back(record);
    }
    unsigned oui, hardwareModel, hardwareVersion, softwareModel;
    // Only the software version is wanted; the other four identifiers are received because the
    // call returns them together.
    m_compatibility.GetIdentifiers(oui, hardwareModel, hardwareVersion, softwareModel, info->softwareVersion);
    return info;
}

void SsuCommonNotification::sendDiruSoftwareUpdateDetectedEnhancedSsu() {
    if (m_notifier == nullptr) return;
    // The arrays passed below belong to info, which does not outlive this method, so a notifier
    // that needs them later has to copy them.
    std::unique_ptr<SoftwareUpdateInformation> info = AllocateSoftwareUpdateInformation();
    m_notifier->notifySoftwareUpdateDetected(info->downloadType, info->softwareVersion,
                                             static_cast<unsigned>(info->texts.size()), info->texts.data(),
                                             static_cast<unsigned>(info->schedules.size()), info->schedules.data());
    FreeSoftwareUpdateInformation(info);
}

// Both arguments are ignored; the announcement is built from the loaded descriptors alone.
void SsuCommonNotification::SoftwareUpdateDetected(int, unsigned) { sendDiruSoftwareUpdateDetectedEnhancedSsu(); }
