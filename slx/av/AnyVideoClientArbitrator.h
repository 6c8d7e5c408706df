// AnyVideoClientArbitrator: the vote of the three video clients (the UI application, the MHEG
// engine, the middleware) on showing and freezing the picture.
#ifndef SLX_AV_ANYVIDEOCLIENTARBITRATOR_H
#define SLX_AV_ANYVIDEOCLIENTARBITRATOR_H

class AnyVideoClientArbitrator {
public:
    enum ClientID { UI_APPLICATION = 0, MHEG = 1, MIDDLEWARE = 2 };

    // True when the picture may now be shown.
    virtual bool requestShowVideo(ClientID client) = 0;
    virtual bool requestHideVideo(ClientID client) = 0;
    // True when the request is to be carried out.
    virtual bool requestFreezeVideo(ClientID client, bool freeze) = 0;
    virtual ~AnyVideoClientArbitrator() {}
};

#endif
