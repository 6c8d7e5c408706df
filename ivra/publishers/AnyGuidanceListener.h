// AnyGuidanceListener: what a listener of GuidancePublisher receives: the MHEG host's guidance
// prompt with the handler that waits for the viewer's answer.
#ifndef IVRA_PUBLISHERS_ANYGUIDANCELISTENER_H
#define IVRA_PUBLISHERS_ANYGUIDANCELISTENER_H

#include "ivra/publishers/PublishedTypes.h"
#include "utilities/UString.h"

class AnyGuidanceListener {
public:
    virtual ~AnyGuidanceListener() {}
    virtual void promptForGuidance(const UString& prompt, GuidanceHandler& handler) = 0;
};

#endif
