// LinkedListOfTransportStreamAddress: the multiplexes a range search still has to visit, in the
// order it visits them.
#ifndef SLX_LINKEDLISTOFTRANSPORTSTREAMADDRESS_H
#define SLX_LINKEDLISTOFTRANSPORTSTREAMADDRESS_H

#include "slx/core/TransportStreamAddress.h"

#include <list>

class LinkedListOfTransportStreamAddress : public std::list<TransportStreamAddress> {};

#endif
