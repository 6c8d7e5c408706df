// A real ServiceEvent made from an EIT record for tests: an event id, its start and duration,
// and a short event descriptor with the name and "About <name>." as its text (English), on a UK
// terrestrial service.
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

inline ServiceEvent make(unsigned id, unsigned start, unsigned duration, const std::string& name, unsigned content = 0) {
    EITEventKey key(static_cast<unsigned short>(id), EITEventTimeRange(DateTime(start), duration), 1, true);
    key.setState(EVENT_FULL);
    EITEventRecord record(key);
    eitwriter::Bytes descriptors = eitwriter::shortEvent("eng", name, "About " + name + ".");
    using testsection::operator+;
    if (content != 0) descriptors = descriptors + eitwriter::content(content);
    eitwriter::Bytes loop = testsection::loop(descriptors);
    EXPECT_TRUE(record.copyDescriptorList(loop.data()));
    return ServiceEvent(ServiceIdentifier(0x233A, 0x1001, 0x1000 + id % 256, 0), record, 13, nullptr, ArrayOfLanguageCode());
}

}  // namespace testevent

#endif
