// ContentProtectorHDCP: switches HDCP on the HDMI output on while at least one client wants it;
// the porting layer is called only when that changes. The free-to-air content management
// processors of both tuners share it, each calling under its own mutex, so the protector
// serialises its own calls: its client list never changes on two threads at once.
#ifndef SLX_SELECTION_CONTENTPROTECTORHDCP_H
#define SLX_SELECTION_CONTENTPROTECTORHDCP_H

#include "slx/selection/AnyContentProtectorHDCP.h"
#include "slx/selection/ContentProtector.h"

#include <mutex>

class ContentProtectorHDCP : public ContentProtector, public AnyContentProtectorHDCP {
public:
    ContentProtectorHDCP();

    // Switches HDCP off.
    bool initialise() override;
    ContentProtectorHandle* newClient() override;
    void freeClient(ContentProtectorHandle* handle) override;
    bool enableHDCP(ContentProtectorHandle* handle, bool wanted) override;
    bool isHDCPEnabled() override;
    // HDCP was switched past the protector (the UI's direct switch): its next update reaches the
    // porting layer whatever it remembers having applied.
    void forgetAppliedState();

private:
    bool updateLocked();

    std::mutex m_mutex;
    bool m_applied;
    bool m_stale;
};

#endif
