/*
 * Passes each request for data to the registered provider and returns its result, or 0 when none
 * is registered.
 */
#include "media/MediaDataSource.h"

#include "ivra/AnyMediaDataProvider.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("slx/mediadatasource", false);
}

int MediaDataSource::requestData(unsigned stream, unsigned length, unsigned char* buffer) const {
    return m_provider != nullptr ? m_provider->needData(stream, length, buffer) : 0;
}

AnyMediaDataProvider* MediaDataSource::unregisterDataProvider(AnyMediaDataProvider* provider) {
    AnyMediaDataProvider* registered = m_provider;
    // A provider that has been replaced cannot remove its successor; the caller still gets the
    // registered one back.
    if (registered == provider) m_provider = nullptr;
    return registered;
}
