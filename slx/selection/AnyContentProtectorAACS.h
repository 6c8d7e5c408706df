// AnyContentProtectorAACS: the strictest AACS settings any client of a tuner asks for.
#ifndef SLX_SELECTION_ANYCONTENTPROTECTORAACS_H
#define SLX_SELECTION_ANYCONTENTPROTECTORAACS_H

#include "porting/system/zaz_settings.h"
#include "slx/selection/AnyContentProtector.h"

class AnyContentProtectorAACS : public virtual AnyContentProtector {
public:
    // Without settings the client's record is disabled.
    virtual bool setAACSprotection(ContentProtectorHandle* handle, const ZAZ_AACSSettings* settings) = 0;
};

#endif
