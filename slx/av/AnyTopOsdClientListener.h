// AnyTopOsdClientListener: told which resource client now holds the top OSD plane (none: nobody).
#ifndef SLX_AV_ANYTOPOSDCLIENTLISTENER_H
#define SLX_AV_ANYTOPOSDCLIENTLISTENER_H

class AnyResourceClient;

class AnyTopOsdClientListener {
public:
    virtual ~AnyTopOsdClientListener() {}
    virtual void registerTopOSDClient(AnyResourceClient* client) = 0;
};

#endif
