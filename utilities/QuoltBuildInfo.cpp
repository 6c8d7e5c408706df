#include "utilities/QuoltBuildInfo.h"

// Set by the build for this file alone (utilities/CMakeLists.txt), so a new value recompiles
// only this file.
#ifndef QUOLT_BUILD_BRANCH
#define QUOLT_BUILD_BRANCH "unknown"
#endif
#ifndef QUOLT_BUILD_TIME
#define QUOLT_BUILD_TIME "1970-01-01-00-00-00"
#endif
#ifndef QUOLT_SOURCE_REVISION
#define QUOLT_SOURCE_REVISION "0"
#endif

const char* getQuoltBuildId() { return QUOLT_BUILD_BRANCH "-" QUOLT_BUILD_TIME; }

const char* getSVNRevisionInfo() { return QUOLT_SOURCE_REVISION; }
