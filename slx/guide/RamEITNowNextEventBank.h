// RamEITNowNextEventBank: the now/next bank in memory: a row table of one pointer per service,
// each row (made at the service's first event) an array of record slots. Accounted size:
// 32 + 4 per service + 4 per slot of each row + each record's size.
#ifndef SLX_RAMEITNOWNEXTEVENTBANK_H
#define SLX_RAMEITNOWNEXTEVENTBANK_H

#include "slx/guide/AnyEITNowNextEventBank.h"

#include <vector>

class RamEITNowNextEventBank : public AnyEITNowNextEventBank {
public:
    enum : unsigned { BASE_SIZE = 32, POINTER_SIZE = 4 };

    RamEITNowNextEventBank();
    ~RamEITNowNextEventBank() override;

    bool initialise(unsigned services, unsigned slotsPerService) override;
    void changeNumberOfServices(unsigned services) override;
    unsigned size() const override { return m_size; }
    void clear() override;
    void removeEvents(unsigned index) override;
    bool storeEvent(unsigned index, unsigned slot, EITEventRecord& record) override;
    const EITEventRecord* findEvent(unsigned index, const EITEventKey& key, unsigned short mask) const override;
    const EITEventRecord* getEvent(unsigned index, unsigned slot) const override;
    EITEventRecord* getEventToEdit(unsigned index, unsigned slot) override;
    void commitEdits() override;
    bool replaceEventKey(unsigned index, unsigned slot, const EITEventKey& key) override;

private:
    RamEITNowNextEventBank(const RamEITNowNextEventBank&) = delete;
    RamEITNowNextEventBank& operator=(const RamEITNowNextEventBank&) = delete;

    EITEventRecord** row(unsigned index) const { return index < m_rows.size() ? m_rows[index] : nullptr; }
    void release();

    bool m_initialised;
    unsigned m_size;
    unsigned m_slots;
    std::vector<EITEventRecord**> m_rows;
    EITEventRecord* m_edited;
    unsigned m_editedSize;
    unsigned m_services;
};

#endif
