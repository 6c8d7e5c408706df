// ExternalVideoStatusController: turns the porting layer's SCART status call-back into events of
// the external video status publisher (which it is); the call-back runs on the porting layer's
// thread and the publisher calls its listeners under its lock.
#ifndef IVRA_EXTERNALVIDEOSTATUSCONTROLLER_H
#define IVRA_EXTERNALVIDEOSTATUSCONTROLLER_H

#include "ivra/publishers/ExternalVideoStatusChangedPublisher.h"

#include <cstdint>

class ExternalVideoStatusController : public ExternalVideoStatusChangedPublisher {
public:
    // Registers the call-back with the porting layer; true when it answers 1.
    bool initialise();
    // Takes the call-back back from the porting layer.
    ~ExternalVideoStatusController() override;
    ExternalVideoStatusChangedPublisher& getStatusPublisher() { return *this; }

    static void scartCallback(unsigned status, bool connected, void* publisher);

private:
    static void portingCallback(void* userData, uint32_t event);
};

#endif
