// NoRelatedContentMessage: tells the control task that the related content it holds is no
// longer valid (message 34, no payload).
#ifndef SLX_NORELATEDCONTENTMESSAGE_H
#define SLX_NORELATEDCONTENTMESSAGE_H

#include "utilities/AnyMessage.h"

class NoRelatedContentMessage : public AnyMessage {
public:
    enum { TYPE = 34 };
    int type() const override { return TYPE; }
};

#endif
