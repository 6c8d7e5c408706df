// AnyIPSettingsListener: a listener of the IP settings publisher, told the settings of a network
// device after each change, on the publisher's thread.
#ifndef IVRA_ANYIPSETTINGSLISTENER_H
#define IVRA_ANYIPSETTINGSLISTENER_H

struct IPParams;

class AnyIPSettingsListener {
public:
    virtual ~AnyIPSettingsListener() {}
    virtual void ipSettingsUpdated(const IPParams& params) = 0;
};

#endif
