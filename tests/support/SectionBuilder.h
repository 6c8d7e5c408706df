// The section builder under the name the tests use.
#ifndef TESTS_SUPPORT_SECTIONBUILDER_H
#define TESTS_SUPPORT_SECTIONBUILDER_H

#include "platform/broadcast/SectionBuilder.h"

namespace testsection = sectionbuilder;

#endif
