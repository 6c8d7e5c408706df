// The descriptor of a recording named on partition 'b' of drive 0, where the DVR tests record.
#ifndef TESTS_PORTING_MEDIA_DVR_DVRRECORDINGDESCRIPTOR_H
#define TESTS_PORTING_MEDIA_DVR_DVRRECORDINGDESCRIPTOR_H

#include "porting/media/dorevo.h"

#include <cstdio>
#include <cstring>

namespace dvrtest {

inline DOREVO_RecordingDescriptor descriptor(const char* name) {
    DOREVO_RecordingDescriptor d;
    std::memset(&d, 0, sizeof d);
    d.driveNumber = 0;
    d.partition = 'b';
    std::snprintf(d.name, sizeof d.name, "%s", name);
    return d;
}

}  // namespace dvrtest

#endif
