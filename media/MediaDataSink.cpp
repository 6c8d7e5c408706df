/*
 * Passes pushed data to the registered consumer and returns its result, or 0 when none is
 * registered.
 */
#include "media/MediaDataSink.h"

#include "ivra/AnyMediaDataConsumer.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("slx/mediadatasink", false);
}

int MediaDataSink::sendData(unsigned stream, AnyStreamData* data, bool endOfStream) {
    return m_consumer != nullptr ? m_consumer->writeData(stream, data, endOfStream) : 0;
}

AnyMediaDataConsumer* MediaDataSink::unregisterDataConsumer(AnyMediaDataConsumer* consumer) {
    AnyMediaDataConsumer* registered = m_consumer;
    // A consumer that has been replaced cannot remove its successor; the caller still gets the
    // registered one back.
    if (registered == consumer) m_consumer = nullptr;
    return registered;
}
