// AnyDvrRecordingsRegister: what the DVR porting adapter reports of each recording start (with
// the module's handle, null when refused) and stop.
#ifndef DVR_ANYDVRRECORDINGSREGISTER_H
#define DVR_ANYDVRRECORDINGSREGISTER_H

#include "porting/media/dorevo.h"

class AnyDvrRecordingsRegister {
public:
    virtual void ZAZRecordStart(DOREVO_RecordingHandle handle, const DOREVO_RecordingDescriptor& descriptor, ZAZ_DeviceSource source,
                                const DOREVO_RecordParams* params, unsigned timeslipSize) = 0;
    virtual void ZAZRecordStop(bool result, DOREVO_RecordingHandle handle) = 0;
    virtual ~AnyDvrRecordingsRegister() {}
};

#endif
