// ContentProtectorAACS: passes the strictest AACS settings any client asks for (the greatest first
// word; the earliest of equals) to the porting layer for its tuner, on every change of a client.
// No lock of its own: its one client, the tuner's content management processor, serialises.
#ifndef SLX_SELECTION_CONTENTPROTECTORAACS_H
#define SLX_SELECTION_CONTENTPROTECTORAACS_H

#include "slx/selection/AnyContentProtectorAACS.h"
#include "slx/selection/ContentProtector.h"

class ContentProtectorAACS : public ContentProtector, public AnyContentProtectorAACS {
public:
    explicit ContentProtectorAACS(unsigned tuner);

    // Gives the porting layer no settings.
    bool initialise() override;
    ContentProtectorHandle* newClient() override;
    void freeClient(ContentProtectorHandle* handle) override;
    bool setAACSprotection(ContentProtectorHandle* handle, const ZAZ_AACSSettings* settings) override;
    bool isAACSEnabled() const { return m_anyEnabled; }

private:
    bool update();

    unsigned m_tuner;
    bool m_anyEnabled;
};

#endif
