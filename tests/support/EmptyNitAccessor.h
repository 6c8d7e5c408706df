// A NIT hub that has published no NIT: an EIT cache over it finds no barker multiplex.
#ifndef TESTS_SUPPORT_EMPTYNITACCESSOR_H
#define TESTS_SUPPORT_EMPTYNITACCESSOR_H

#include "slx/acquisition/AnyNITHubAccessor.h"

namespace testsupport {

class EmptyNitAccessor : public AnyNITHubAccessor {
public:
    void getNITs(ArrayOfNITEntry& entries) const override { entries.clear(); }
};

}  // namespace testsupport

#endif
