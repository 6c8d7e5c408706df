// AnyEITNowNextEventBank: the present (slot 0) and following (slot 1) events of each service of
// the complete service window, by dense service index. The bank owns what it stores and counts
// its bytes; every call comes with the EIT cache's mutex held.
#ifndef SLX_ANYEITNOWNEXTEVENTBANK_H
#define SLX_ANYEITNOWNEXTEVENTBANK_H

#include "slx/guide/EITEventRecord.h"

class AnyEITNowNextEventBank {
public:
    virtual bool initialise(unsigned services, unsigned slotsPerService) = 0;
    // Discards every event and re-sizes for n services.
    virtual void changeNumberOfServices(unsigned services) = 0;
    virtual unsigned size() const = 0;
    virtual void clear() = 0;
    virtual void removeEvents(unsigned index) = 0;
    // Takes the record over: stores it, or deletes it when refused (slot or index out of range).
    virtual bool storeEvent(unsigned index, unsigned slot, EITEventRecord& record) = 0;
    virtual const EITEventRecord* findEvent(unsigned index, const EITEventKey& key, unsigned short mask) const = 0;
    virtual const EITEventRecord* getEvent(unsigned index, unsigned slot) const = 0;
    // A record to change in place; commitEdits accounts the change of its size.
    virtual EITEventRecord* getEventToEdit(unsigned index, unsigned slot) = 0;
    virtual void commitEdits() = 0;
    virtual bool replaceEventKey(unsigned index, unsigned slot, const EITEventKey& key) = 0;
    virtual ~AnyEITNowNextEventBank() {}
};

#endif
