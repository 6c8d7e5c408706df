// AnyContentProtectorHDCP: HDCP on the HDMI output, on while any client wants it.
#ifndef SLX_SELECTION_ANYCONTENTPROTECTORHDCP_H
#define SLX_SELECTION_ANYCONTENTPROTECTORHDCP_H

#include "slx/selection/AnyContentProtector.h"

class AnyContentProtectorHDCP : public virtual AnyContentProtector {
public:
    virtual bool enableHDCP(ContentProtectorHandle* handle, bool wanted) = 0;
    virtual bool isHDCPEnabled() = 0;
};

#endif
