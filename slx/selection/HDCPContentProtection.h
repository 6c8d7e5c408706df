// HDCPContentProtection: one client's HDCP wish.
#ifndef SLX_SELECTION_HDCPCONTENTPROTECTION_H
#define SLX_SELECTION_HDCPCONTENTPROTECTION_H

#include "slx/selection/AnyContentProtection.h"

class HDCPContentProtection : public AnyContentProtection {
public:
    explicit HDCPContentProtection(bool wanted = false) : m_wanted(wanted) {}
    void setWanted(bool wanted) { m_wanted = wanted; }
    bool isWanted() const { return m_wanted; }

private:
    bool m_wanted;
};

#endif
