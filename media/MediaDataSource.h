// The control task's media data source: the player's requests for data go to the one registered
// provider. Neither registration nor forwarding locks.
#ifndef MEDIA_MEDIADATASOURCE_H
#define MEDIA_MEDIADATASOURCE_H

#include "ivra/AnyMediaDataSource.h"

class MediaDataSource : public AnyMediaDataSource {
public:
    int requestData(unsigned stream, unsigned length, unsigned char* buffer) const override;
    void registerDataProvider(AnyMediaDataProvider* provider) override { m_provider = provider; }
    AnyMediaDataProvider* unregisterDataProvider(AnyMediaDataProvider* provider) override;

private:
    AnyMediaDataProvider* m_provider = nullptr;
};

#endif
