// AnyEITScheduleEventBank: each service's schedule events in time order (one EITEventRecordList
// per dense service index of the complete window). The bank owns what it stores and counts its
// bytes; every call comes with the EIT cache's mutex held.
#ifndef SLX_ANYEITSCHEDULEEVENTBANK_H
#define SLX_ANYEITSCHEDULEEVENTBANK_H

#include "slx/guide/EITEventRecordList.h"

class AnyEITScheduleEventBank {
public:
    virtual bool initialise(unsigned services) = 0;
    virtual void changeNumberOfServices(unsigned services) = 0;
    virtual unsigned size() const = 0;
    virtual void clear() = 0;
    virtual void removeEventsBetween(unsigned index, const EITEventTimeRange& range, int compareType) = 0;
    // Takes the record over: stores it, or deletes it when refused.
    virtual bool storeEvent(unsigned index, EITEventRecord& record) = 0;
    virtual const EITEventRecord* findEvent(unsigned index, const EITEventKey& key, unsigned short mask, bool unused) = 0;
    // The run of events intersecting the range.
    virtual bool findEvents(unsigned index, const EITEventTimeRange& range, EITEventRecordListConstIterator& out) = 0;
    // The same run to change in place; commitEdits accounts the size change. One edit at a time.
    virtual bool findEventsToEdit(unsigned index, const EITEventTimeRange& range, EITEventRecordListIterator& out) = 0;
    virtual void commitEdits() = 0;
    virtual bool replaceEventKey(unsigned index, const EITEventKey& key) = 0;
    virtual ~AnyEITScheduleEventBank() {}
};

#endif
