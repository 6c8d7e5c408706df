// The control task's media data sink: pushed stream data goes to the one registered consumer,
// the newest media player interface. Neither registration nor forwarding locks.
#ifndef MEDIA_MEDIADATASINK_H
#define MEDIA_MEDIADATASINK_H

#include "ivra/AnyMediaDataSink.h"

class MediaDataSink : public AnyMediaDataSink {
public:
    int sendData(unsigned stream, AnyStreamData* data, bool endOfStream) override;
    void registerDataConsumer(AnyMediaDataConsumer* consumer) override { m_consumer = consumer; }
    AnyMediaDataConsumer* unregisterDataConsumer(AnyMediaDataConsumer* consumer) override;

private:
    AnyMediaDataConsumer* m_consumer = nullptr;
};

#endif
