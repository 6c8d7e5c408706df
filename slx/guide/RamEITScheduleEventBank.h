// RamEITScheduleEventBank: the schedule bank in memory: a list table of one EITEventRecordList
// per service (made at the service's first event). Accounted size: 36 + 4 per service + each
// existing list's own size.
#ifndef SLX_RAMEITSCHEDULEEVENTBANK_H
#define SLX_RAMEITSCHEDULEEVENTBANK_H

#include "slx/guide/AnyEITScheduleEventBank.h"

#include <vector>

// Offers schedule storage by service index, valid from initialise until finalise; outside that
// span, lookups find nothing and storing fails. The bank owns its lists, and an edit spans two
// calls, with its state held in the last three fields.
class RamEITScheduleEventBank : public AnyEITScheduleEventBank {
public:
    enum : unsigned { BASE_SIZE = 36, POINTER_SIZE = 4 };

    RamEITScheduleEventBank();
    ~RamEITScheduleEventBank() override { finalise(); }

    bool initialise(unsigned services) override;
    void changeNumberOfServices(unsigned services) override;
    unsigned size() const override { return m_size; }
    void clear() override;
    void removeEventsBetween(unsigned index, const EITEventTimeRange& range, int compareType) override;
    bool storeEvent(unsigned index, EITEventRecord& record) override;
    const EITEventRecord* findEvent(unsigned index, const EITEventKey& key, unsigned short mask, bool unused) override;
    bool findEvents(unsigned index, const EITEventTimeRange& range, EITEventRecordListConstIterator& out) override;
    bool findEventsToEdit(unsigned index, const EITEventTimeRange& range, EITEventRecordListIterator& out) override;
    void commitEdits() override;
    bool replaceEventKey(unsigned index, const EITEventKey& key) override;

private:
    // Copying is ruled out because two banks would delete the same lists.
    RamEITScheduleEventBank(const RamEITScheduleEventBank&) = delete;
    RamEITScheduleEventBank& operator=(const RamEITScheduleEventBank&) = delete;

    // Null covers an uninitialised bank, an index out of range and a service without events, so
    // callers need one test.
    EITEventRecordList* list(unsigned index) const { return m_initialised && index < m_lists.size() ? m_lists[index] : nullptr; }
    void finalise();
    static unsigned sizeOfRun(EITEventRecordListIterator run);

    bool m_initialised;
    unsigned m_services;
    // Running total, kept equal to the base, the table and the sizes of the lists.
    unsigned m_size;
    std::vector<EITEventRecordList*> m_lists;
    // The list with an open edit; null when there is none, which makes commitEdits do nothing.
    EITEventRecordList* m_edited;
    EITEventRecordListIterator m_editedRun;
    // Size of the run when the edit began.
    unsigned m_editedSize;
};

#endif
