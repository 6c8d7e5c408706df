// ContentProtector: the client registry of the output protection controllers. It owns the client
// handles, in registration order, and each handle owns its protection object. No lock of its
// own: the derived controllers serialise.
#ifndef SLX_SELECTION_CONTENTPROTECTOR_H
#define SLX_SELECTION_CONTENTPROTECTOR_H

#include "slx/selection/AnyContentProtector.h"
#include "slx/selection/ContentProtectorHandle.h"

#include <vector>

class ContentProtector : public virtual AnyContentProtector {
public:
    typedef std::vector<ContentProtectorHandle*> VectorOfContentProtectorHandlePtr;

    ContentProtector();
    ~ContentProtector() override;

    bool initialise() override;
    ContentProtectorHandle* newClient() override;
    // An unregistered or null handle is ignored.
    void freeClient(ContentProtectorHandle* handle) override;

    // The position of the handle in the registry; null for an unregistered or null handle.
    ContentProtectorHandle** findHandle(ContentProtectorHandle* handle);
    ContentProtectorHandle** begin();
    ContentProtectorHandle** end();
    AnyContentProtection* getProtection(ContentProtectorHandle** position);
    AnyContentProtection* getProtection(ContentProtectorHandle* handle);
    // Replaces (and deletes) the protection of a registered handle, taking ownership of the new
    // one; for an unregistered handle nothing happens.
    void setProtection(ContentProtectorHandle* handle, AnyContentProtection* protection);

private:
    ContentProtector(const ContentProtector&) = delete;
    ContentProtector& operator=(const ContentProtector&) = delete;

    VectorOfContentProtectorHandlePtr m_handles;
};

#endif
