// A real ServiceEvent made from an EIT record for tests: an event id, its start and duration,
// and a short event descriptor with the name and "About <name>." as its text (English), on a UK
// terrestrial service; with more descriptors (CRIDs) on a service of the test's choice.
#ifndef TESTS_SUPPORT_TESTSERVICEEVENT_H
#define TESTS_SUPPORT_TESTSERVICEEVENT_H

#include "slx/guide/EITEventKey.h"
#include "slx/guide/EITEventRecord.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceIdentifier.h"
#include "tests/support/EitSectionWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace testevent {

// An event of a service with descriptors after its short event (CRIDs, content).
inline ServiceEvent withDescriptors(unsigned id, unsigned start, unsigned duration, const std::string& name, const ServiceIdentifier& service,
                                    const eitwriter::Bytes& more) {
    EITEventKey key(static_cast<unsigned short>(id), EITEventTimeRange(DateTime(start), duration), 1, true);
    key.setState(EVENT_FULL);
    EITEventRecord record(key);
    using testsection::operator+;
    eitwriter::Bytes loop = testsection::loop(eitwriter::shortEvent("eng", name, "About " + name + ".") + more);
    EXPECT_TRUE(record.copyDescriptorList(loop.data()));
    return ServiceEvent(service, record, 13, nullptr, ArrayOfLanguageCode());
}

inline ServiceEvent make(unsigned id, unsigned start, unsigned duration, const std::string& name, unsigned content = 0) {
    return withDescriptors(id, start, duration, name, ServiceIdentifier(0x233A, 0x1001, 0x1000 + id % 256, 0),
                           content != 0 ? eitwriter::content(content) : eitwriter::Bytes());
}

}  // namespace testevent

#endif
