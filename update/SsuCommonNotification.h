// SsuCommonNotification: the update notification of one update notification table (UNT): the
// platform whose compatibility descriptor matches this receiver, and the common and operational
// descriptor loops (schedules, update descriptor, SSU location, message texts, subgroup
// association). The platform's loop takes precedence over the common loop. It builds the
// announcement (download type, texts, schedules) and hands it to its notifier.
//
// Every loop and descriptor length is checked against the loop and the body that hold it: a
// body whose lengths overrun is rejected. Descriptors of every section of one table version
// accumulate; only a new notification (the table's flush) discards them.
#ifndef UPDATE_SSUCOMMONNOTIFICATION_H
#define UPDATE_SSUCOMMONNOTIFICATION_H

#include "dsmcc_src/CompatabilityDescriptor.h"
#include "update/DiruSoftwareUpdateRecords.h"
#include "utilities/DateTime.h"

#include <memory>
#include <vector>

class AnyCompatibilityHost;
class AnyDiruSoftwareUpdateNotifier;
class BitReader;

class SsuCommonNotification {
public:
    // One SSU scheduling descriptor (tag 0x01): a download window.
    class SchedulingDescriptor {
    public:
        // Parses the descriptor body (length bytes); false when it is shorter than 14 bytes.
        bool LoadsFromStream(const unsigned char* body, unsigned length);
        bool IsValid() const { return m_valid; }
        // Whether time falls inside a window of this schedule (see the class comment).
        bool IsDateTimeWithinSchedule(const DateTime& time) const;
        // The value in seconds: unit 0 seconds, 1 minutes, 2 hours, 3 days.
        static unsigned ConvertScheduleUnitToSecs(unsigned unit, unsigned value);

        const DateTime& GetStartDateTime() const { return m_start; }
        const DateTime& GetEndDateTime() const { return m_end; }
        const unsigned char* GetRawStart() const { return m_rawStart; }
        const unsigned char* GetRawEnd() const { return m_rawEnd; }
        unsigned GetFinalAvailability() const { return m_finalAvailability; }
        unsigned GetPeriodicityFlag() const { return m_periodicity; }
        unsigned GetPeriodUnit() const { return m_periodUnit; }
        unsigned GetDurationUnit() const { return m_durationUnit; }
        unsigned GetEstimatedCycleTimeUnit() const { return m_cycleUnit; }
        unsigned GetPeriod() const { return m_period; }
        unsigned GetDuration() const { return m_duration; }
        unsigned GetEstimatedCycleTime() const { return m_cycle; }
        // The record the host is given.
        void fill(DIRU_SoftwareUpdateSchedule& schedule) const;

    private:
        bool m_valid = false;
        DateTime m_start, m_end;
        unsigned char m_rawStart[5] = {0, 0, 0, 0, 0};
        unsigned char m_rawEnd[5] = {0, 0, 0, 0, 0};
        unsigned m_finalAvailability = 0, m_periodicity = 0;
        unsigned m_periodUnit = 0, m_durationUnit = 0, m_cycleUnit = 0;
        unsigned m_period = 0, m_duration = 0, m_cycle = 0;
    };

    // One message descriptor (tag 0x04): a numbered part of a text in one language.
    class MessageDescriptor {
    public:
        // Parses the body; false when it has no text (4 bytes or fewer).
        bool LoadsFromStream(const unsigned char* body, unsigned length);
        void GetAttributes(unsigned& number, unsigned& lastNumber, const char*& language, unsigned& length,
                           const unsigned char*& text) const;
        unsigned number() const { return m_number; }
        const char* language() const { return m_language; }
        const std::vector<unsigned char>& text() const { return m_text; }

    private:
        unsigned m_number = 0, m_lastNumber = 0;
        char m_language[4] = {0, 0, 0, 0};
        std::vector<unsigned char> m_text;
    };

    // The private data specifier descriptor (tag 0x5F): its bytes, read but not used.
    class PrivateDataSpecifierDescriptor {
    public:
        explicit PrivateDataSpecifierDescriptor(const unsigned char* body, unsigned length) : m_bytes(body, body + length) {}
        unsigned GetPrivateDataSpecifier() const;

    private:
        std::vector<unsigned char> m_bytes;
    };

    struct SsuLocationDescriptor {
        bool present = false;
        unsigned associationTag = 0;
    };
    struct SsuSubgroupAssociationDescriptor {
        bool present = false;
        unsigned tag24 = 0;  // the first 24 bits of the subgroup tag (an OUI)
        unsigned tag16 = 0;  // its last 16 bits
    };

    // The common loop or the matched platform's operational loop.
    struct CommonOperationalDescriptorLoop {
        std::vector<std::unique_ptr<SchedulingDescriptor>> schedules;
        bool updatePresent = false;
        unsigned updateFlag = 0, updateMethod = 0, updatePriority = 0;
        SsuLocationDescriptor location;
        std::vector<std::unique_ptr<MessageDescriptor>> messages;
        SsuSubgroupAssociationDescriptor subgroup;
    };

    SsuCommonNotification(AnyDiruSoftwareUpdateNotifier* notifier, AnyCompatibilityHost* host)
        : m_notifier(notifier), m_host(host) {}
    virtual ~SsuCommonNotification() {}

    // A descriptor of a tag this receiver does not know: ignored (false).
    virtual bool processUserDefinedDescriptor(unsigned tag, const unsigned char* body, unsigned length);

    // Parses a UNT body (length: the section length - 9, the body without its CRC); false rejects
    // the section (OUI refused, no platform matching, a length overrunning its loop or body).
    bool LoadsFromStream(const unsigned char* body, unsigned length);

    void GetIdentifiers(unsigned& oui, unsigned& hardwareModel, unsigned& hardwareVersion, unsigned& softwareModel,
                        unsigned& softwareVersion) const {
        m_compatibility.GetIdentifiers(oui, hardwareModel, hardwareVersion, softwareModel, softwareVersion);
    }
    // update_flag, update_method, update_priority of the update descriptor in force.
    bool GetUpdateAttributes(unsigned& flag, unsigned& method, unsigned& priority) const;
    bool GetSsuLocationAssociationTag(unsigned& tag) const;
    // From the platform loop only.
    bool GetSubgroupAssociation(unsigned& tag24, unsigned& tag16) const;

    unsigned GetNumberOfSchedulingDescriptors() const { return static_cast<unsigned>(schedules().size()); }
    const SchedulingDescriptor* GetFirstSchedulingDescriptor() const;
    const SchedulingDescriptor* GetNextSchedulingDescriptor() const;
    unsigned GetNumberOfMessageDescriptors() const { return static_cast<unsigned>(messages().size()); }
    const MessageDescriptor* GetFirstMessageDescriptor() const;
    const MessageDescriptor* GetNextMessageDescriptor() const;

    // 0 no schedule, 1 a schedule accepts time, 2 none does.
    int IsDateTimeWithinSchedule(const DateTime& time) const;

    // The announcement: download type, the software version, the joined texts and the schedules.
    struct SoftwareUpdateInformation {
        int downloadType = 0;
        unsigned softwareVersion = 0;
        std::vector<std::vector<unsigned char>> textBytes;
        std::vector<DIRU_SoftwareUpdateSchedule> schedules;
        std::vector<DIRU_SoftwareUpdateMessageText> texts;
    };
    std::unique_ptr<SoftwareUpdateInformation> AllocateSoftwareUpdateInformation() const;
    void FreeSoftwareUpdateInformation(std::unique_ptr<SoftwareUpdateInformation>& information) const {
        information.reset();
    }
    // Builds the announcement and gives it to the notifier (neither argument changes it).
    void SoftwareUpdateDetected(int scheduleResult, unsigned untPid);
    void sendDiruSoftwareUpdateDetectedEnhancedSsu();

private:
    bool processLoop(BitReader loop, CommonOperationalDescriptorLoop& into);
    const std::vector<std::unique_ptr<SchedulingDescriptor>>& schedules() const {
        return m_platform.schedules.empty() ? m_common.schedules : m_platform.schedules;
    }
    const std::vector<std::unique_ptr<MessageDescriptor>>& messages() const {
        return m_platform.messages.empty() ? m_common.messages : m_platform.messages;
    }

    AnyDiruSoftwareUpdateNotifier* m_notifier;
    AnyCompatibilityHost* m_host;
    CompatabilityDescriptor m_compatibility;
    CommonOperationalDescriptorLoop m_common;
    CommonOperationalDescriptorLoop m_platform;
    mutable unsigned m_scheduleCursor = 0;
    mutable unsigned m_messageCursor = 0;
};

#endif
