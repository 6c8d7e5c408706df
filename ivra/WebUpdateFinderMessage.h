// WebUpdateFinderMessage (40): the progress of an internet software update search, with the same
// contents as the over-air report (UpdateFinderMessage).
#ifndef IVRA_WEBUPDATEFINDERMESSAGE_H
#define IVRA_WEBUPDATEFINDERMESSAGE_H

#include "ivra/UpdateFinderMessage.h"

class WebUpdateFinderMessage : public UpdateFinderMessage {
public:
    enum { TYPE = 40 };

    using UpdateFinderMessage::UpdateFinderMessage;

    int type() const override { return TYPE; }
    bool webUpdateComplete() const { return updateComplete(); }
};

#endif
