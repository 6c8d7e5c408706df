// CommandPublisher: command texts received for the application. The set-top root creates it and
// registers it with the control task.
#ifndef IVRA_PUBLISHERS_COMMANDPUBLISHER_H
#define IVRA_PUBLISHERS_COMMANDPUBLISHER_H

#include "ivra/publishers/AnyCommandPublisher.h"
#include "ivra/publishers/AnyCommandListener.h"
#include "ivra/publishers/PublisherOf.h"

class CommandPublisher : public PublisherOf<AnyCommandPublisher, AnyCommandListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void commandReceived(UString& command) override;
};

#endif
