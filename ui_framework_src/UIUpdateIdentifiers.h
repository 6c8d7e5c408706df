// UIUpdateIdentifiers: the five identifiers of an update announcement as the update monitor
// messages hold them: copied one by one, in the record's order.
#ifndef UI_FRAMEWORK_SRC_UIUPDATEIDENTIFIERS_H
#define UI_FRAMEWORK_SRC_UIUPDATEIDENTIFIERS_H

#include "ivra/publishers/IVRASoftwareUpdateIdentifiers.h"

class UIUpdateIdentifiers {
public:
    explicit UIUpdateIdentifiers(const IVRASoftwareUpdateIdentifiers& identifiers) {
        for (int i = 0; i < IVRASoftwareUpdateIdentifiers::COUNT; ++i) m_values[i] = identifiers.values[i];
    }
    void get(unsigned& a, unsigned& b, unsigned& c, unsigned& d, unsigned& e) const {
        a = m_values[0];
        b = m_values[1];
        c = m_values[2];
        d = m_values[3];
        e = m_values[4];
    }

private:
    unsigned m_values[IVRASoftwareUpdateIdentifiers::COUNT];
};

#endif
