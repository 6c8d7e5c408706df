// AnyGuidancePublisher: the face of GuidancePublisher that clients and the MHEG host receive.
#ifndef IVRA_PUBLISHERS_ANYGUIDANCEPUBLISHER_H
#define IVRA_PUBLISHERS_ANYGUIDANCEPUBLISHER_H

#include "ivra/publishers/PublishedTypes.h"
#include "utilities/UString.h"

class AnyGuidanceListener;

class AnyGuidancePublisher {
public:
    virtual ~AnyGuidancePublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyGuidanceListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyGuidanceListener* listener) = 0;
    // Gives the prompt and the handler to every listener; the number of listeners called. The
    // caller waits on the handler for the viewer's answer only when that is not 0.
    virtual int promptForGuidance(const UString& prompt, GuidanceHandler& handler) = 0;
};

#endif
