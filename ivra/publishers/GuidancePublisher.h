// GuidancePublisher: the MHEG host's guidance prompts (a warning about a programme's content,
// answered by the viewer). The set-top root creates it; the MHEG host raises it.
#ifndef IVRA_PUBLISHERS_GUIDANCEPUBLISHER_H
#define IVRA_PUBLISHERS_GUIDANCEPUBLISHER_H

#include "ivra/publishers/AnyGuidanceListener.h"
#include "ivra/publishers/AnyGuidancePublisher.h"
#include "ivra/publishers/PublisherOf.h"

class GuidancePublisher : public PublisherOf<AnyGuidancePublisher, AnyGuidanceListener> {
public:
    int promptForGuidance(const UString& prompt, GuidanceHandler& handler) override;
};

#endif
