// AnyIPSettingsPublisher: the networking glue's publisher of IP settings changes, as the set-top
// core registers with it.
#ifndef IVRA_ANYIPSETTINGSPUBLISHER_H
#define IVRA_ANYIPSETTINGSPUBLISHER_H

class AnyIPSettingsListener;

class AnyIPSettingsPublisher {
public:
    virtual ~AnyIPSettingsPublisher() {}
    virtual bool registerListener(AnyIPSettingsListener* listener) = 0;
    virtual bool deregisterListener(AnyIPSettingsListener* listener) = 0;
};

#endif
