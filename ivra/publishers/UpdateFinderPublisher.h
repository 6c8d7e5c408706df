// UpdateFinderPublisher: progress of a software update search and load. The control task has two:
// the over-air one raises the operations without the web prefix, the web one the web operations.
#ifndef IVRA_PUBLISHERS_UPDATEFINDERPUBLISHER_H
#define IVRA_PUBLISHERS_UPDATEFINDERPUBLISHER_H

#include "ivra/publishers/AnyUpdateFinderPublisher.h"
#include "ivra/publishers/AnyUpdateFinderListener.h"
#include "ivra/publishers/PublisherOf.h"

class UpdateFinderPublisher : public PublisherOf<AnyUpdateFinderPublisher, AnyUpdateFinderListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void updateFinding(int percent);
    void updateLoading(int percent);
    void updateComplete();
    void updateAuthenticationError();
    void updateWriteError();
    void webUpdateFinding(int percent);
    void webUpdateLoading(int percent);
    void webUpdateComplete();
    void webUpdateAuthenticationError();
    void webUpdateWriteError();
};

#endif
