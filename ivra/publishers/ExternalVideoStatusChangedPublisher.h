// ExternalVideoStatusChangedPublisher: a change of the external video input's status, raised by
// the external video status controller from the SCART status call-back.
#ifndef IVRA_PUBLISHERS_EXTERNALVIDEOSTATUSCHANGEDPUBLISHER_H
#define IVRA_PUBLISHERS_EXTERNALVIDEOSTATUSCHANGEDPUBLISHER_H

#include "ivra/publishers/AnyExternalVideoStatusChangedPublisher.h"
#include "ivra/publishers/AnyExternalVideoStatusChangedListener.h"
#include "ivra/publishers/PublisherOf.h"

class ExternalVideoStatusChangedPublisher : public PublisherOf<AnyExternalVideoStatusChangedPublisher, AnyExternalVideoStatusChangedListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void externalVideoStatusChanged(bool active, unsigned int aspect);
};

#endif
