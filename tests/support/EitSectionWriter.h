// The EIT section writer and the section builder, where the tests look for them.
#ifndef TESTS_SUPPORT_EITSECTIONWRITER_H
#define TESTS_SUPPORT_EITSECTIONWRITER_H

#include "platform/broadcast/EitSectionWriter.h"
#include "tests/support/SectionBuilder.h"

#endif
