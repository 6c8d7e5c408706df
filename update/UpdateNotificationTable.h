// UpdateNotificationTable: the update notification table (UNT, table id 0x4B) of one transport
// stream. It filters the UNT PID, collects the sections of one table version (a section of a new
// version flushes what was held), parses each body into its SsuCommonNotification and, once every
// section of the version is held, announces the update to the notifier. Its OUI (and the
// compatibility of its platforms) are judged by the host.
//
// Called on the DSM-CC engine thread, under the software update monitor's mutex.
#ifndef UPDATE_UPDATENOTIFICATIONTABLE_H
#define UPDATE_UPDATENOTIFICATIONTABLE_H

#include "dsmcc_src/Generic_Packet.h"
#include "update/SsuCommonNotification.h"

#include <memory>
#include <vector>

class AnyCompatibilityHost;
class AnyDiruSectionConsumer;
class AnyDiruSoftwareUpdateNotifier;
class AnySectionFilterSource;

class UpdateNotificationTable : public Generic_Packet {
public:
    enum { NO_PID = 0x2000, TABLE_ID = 0x4B };
    enum UntStatus { UNT_INCOMPLETE = 0, UNT_USED = 1, UNT_UNUSABLE = 2 };

    UpdateNotificationTable(AnySectionFilterSource& stream, AnyDiruSoftwareUpdateNotifier* notifier,
                            AnyCompatibilityHost* host)
        : m_stream(stream), m_notifier(notifier), m_host(host) {}
    ~UpdateNotificationTable() override;

    // The consumer that the UNT's filter delivers to; true.
    bool Initialise(AnyDiruSectionConsumer* consumer) {
        m_consumer = consumer;
        return true;
    }
    // Takes a new UNT PID (the table is cleared first), unless it is the current one and filtered.
    void NewUntPidFound(unsigned pid);
    void StartUntMonitoringFilter();
    void CancelUntMonitoringFilter();
    // Cancels the filter, forgets the PID and flushes the contents.
    void ClearUNT();
    // Deletes the notification and the version record; both flags cleared.
    void FlushContents();

    // A whole UNT section of pid (section_length + 3 bytes at section); sections of another PID
    // are ignored. True when it was parsed into the table.
    bool ProcessSection(unsigned pid, const unsigned char* section);
    // Parses one section of length bytes; flushRequested is set when it carries another version
    // than the one held for its section number (the caller flushes).
    bool LoadsFromStream(const unsigned char* section, unsigned length, bool& flushRequested);

    int GetUntStatus() const;
    unsigned GetUntPid() const { return m_pid; }
    bool GetSsuLocationAssociationTag(unsigned& tag) const;
    bool GetSubgroupAssociation(unsigned& tag24, unsigned& tag16) const;
    // 0 no schedule (or the table incomplete), 1 the time is inside a window, 2 it is not.
    int IsDateTimeWithinSchedule(const DateTime& time) const;
    int IsCurrentDateTimeWithinSchedule() const;
    bool isComplete() const { return m_complete; }
    const SsuCommonNotification* notification() const { return m_notification.get(); }

    // The broadcast time the schedule is tested against (the set-top core registers it); without
    // a source the time is unknown and no schedule accepts it.
    using CurrentTimeSource = bool (*)(DateTime& now);
    static void setCurrentTimeSource(CurrentTimeSource source);

private:
    bool usable() const { return m_complete && m_notification != nullptr; }

    AnySectionFilterSource& m_stream;
    AnyDiruSoftwareUpdateNotifier* m_notifier;
    AnyCompatibilityHost* m_host;
    AnyDiruSectionConsumer* m_consumer = nullptr;
    void* m_filter = nullptr;
    unsigned m_pid = NO_PID;
    bool m_complete = false;
    bool m_processed = false;
    std::vector<unsigned char> m_versions;  // one per section number; 255 not yet received
    std::unique_ptr<SsuCommonNotification> m_notification;
};

#endif
