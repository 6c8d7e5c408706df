// AnyEITEventParseStrategy: which descriptors of an event the EIT cache keeps, for fully kept
// and for basic events.
#ifndef SLX_ANYEITEVENTPARSESTRATEGY_H
#define SLX_ANYEITEVENTPARSESTRATEGY_H

#include "slx/guide/EITEventDescriptorList.h"
#include "slx/guide/EITEventParseParams.h"

class AnyEITEventParseStrategy {
public:
    virtual bool initialise() = 0;
    virtual void setFieldsToKeep(unsigned short fullFields, unsigned short basicFields) = 0;
    // Writes the kept loop (header first) into the 4,096-byte buffer; its length, header
    // included, or 0 when nothing can be parsed.
    virtual unsigned parseEventDescriptors(const EITEventDescriptorList& source, unsigned char* buffer,
                                           const EITEventParseParams& params) const = 0;
    virtual void setFreeSatelliteModeEnabled(bool enabled) = 0;
    virtual ~AnyEITEventParseStrategy() {}
};

#endif
