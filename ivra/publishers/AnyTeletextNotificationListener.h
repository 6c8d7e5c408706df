// AnyTeletextNotificationListener: what a listener of TeletextNotificationPublisher receives.
// Teletext started and stopped, and the ACI notices. The last listener operation has no publisher
// operation.
#ifndef IVRA_PUBLISHERS_ANYTELETEXTNOTIFICATIONLISTENER_H
#define IVRA_PUBLISHERS_ANYTELETEXTNOTIFICATIONLISTENER_H

#include "ivra/publishers/PublishedTypes.h"
#include "utilities/UString.h"

class AnyTeletextNotificationListener {
public:
    virtual ~AnyTeletextNotificationListener() {}
    virtual void teletextNotification(bool shown, unsigned int page) = 0;
    virtual void teletextAciNotification(TeletextAciState state) = 0;
    virtual void teletextAciMenu(const VectorOfUString& entries, unsigned int selected) = 0;
    virtual void teletextAciServices(const VectorOfIVRATeletextAciService& services) = 0;
};

#endif
