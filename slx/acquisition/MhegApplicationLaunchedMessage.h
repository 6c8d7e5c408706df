// MhegApplicationLaunchedMessage: the MHEG engine has launched an application (message 31, no
// payload).
#ifndef SLX_MHEGAPPLICATIONLAUNCHEDMESSAGE_H
#define SLX_MHEGAPPLICATIONLAUNCHEDMESSAGE_H

#include "utilities/AnyMessage.h"

class MhegApplicationLaunchedMessage : public AnyMessage {
public:
    enum { TYPE = 31 };
    int type() const override { return TYPE; }
};

#endif
