// The RF channel record lives with the service lists, the lowest layer that carries it; this
// name stays for the selection code that includes it from here.
#ifndef SLX_SELECTION_RFCHANNELDETAILS_H
#define SLX_SELECTION_RFCHANNELDETAILS_H

#include "slx/servicelist/RFChannelDetails.h"

#endif
