// AnyContentManagementProcessor: the control API's face of a content management processor, which the
// set-top object hands out.
#ifndef SLX_SERVICELIST_ANYCONTENTMANAGEMENTPROCESSOR_H
#define SLX_SERVICELIST_ANYCONTENTMANAGEMENTPROCESSOR_H

class AnyContentManagementProcessor {
public:
    // Whether HDCP is on where the broadcast asks for nothing (the user's preference).
    virtual void setHDCPDefaultBehaviour(bool on) = 0;
    virtual ~AnyContentManagementProcessor() {}
};

#endif
