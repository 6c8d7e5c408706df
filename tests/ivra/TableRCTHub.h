// A related content hub holding hand-made tables per service id (0xFFFF: the tables that apply
// to any service), for the control task's related content queries.
#ifndef TESTS_IVRA_TABLERCTHUB_H
#define TESTS_IVRA_TABLERCTHUB_H

#include "slx/acquisition/DummyRCTHub.h"
#include "slx/tables/RCT.h"
#include "slx/tables/RawSection.h"
#include "tests/support/RctSectionBuilder.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

class TableRCTHub : public DummyRCTHub {
public:
    bool getRCTs(unsigned serviceId, ArrayOfRCTEntry& entries) const override {
        auto it = tables.find(serviceId);
        if (it == tables.end()) return false;
        for (const CountedPointerOfRCT& rct : it->second) {
            RCTEntry entry;
            entry.rct = rct;
            entries.push_back(entry);
        }
        return true;
    }
    void add(unsigned serviceId, const testrct::Bytes& section) {
        m_sections.push_back(section);  // the table's sections point into these bytes
        const testrct::Bytes& s = m_sections.back();
        RawSection raw(0x1F0, s.data(), static_cast<unsigned>(s.size()));
        CountedPointerOfRCT rct(new RCT(0x1F0, serviceId, RCT::ignoreServiceId(raw)));
        EXPECT_TRUE(rct->insert(raw));
        tables[serviceId].push_back(rct);
    }
    std::map<unsigned, std::vector<CountedPointerOfRCT>> tables;

private:
    std::deque<testrct::Bytes> m_sections;
};

#endif
