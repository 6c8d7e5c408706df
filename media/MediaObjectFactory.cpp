#include "media/MediaObjectFactory.h"

#include "media/ImageClient.h"
#include "media/ImageIF.h"
#include "media/MediaFileReader.h"

#include <new>

AnyMediaFileReader* MediaObjectFactory::createMediaFileReader() { return new (std::nothrow) MediaFileReader; }

AnyImageClient* MediaObjectFactory::createImageClient(ResourceArbitrator& arbitrator, ResourceAccess& access, OSDResourceManager& osd) {
    return new (std::nothrow) ImageClient(arbitrator, access, osd);
}

// The image interface draws through the media side's own image client.
AnyImageInterface* MediaObjectFactory::createImageInterface(AnyImageClient& client, uint32_t* const buffers[4], unsigned bufferSize,
                                                            const Ratio& planeAspect, bool hardware, AnyDlnaStack* dlna) {
    ImageClient* imageClient = dynamic_cast<ImageClient*>(&client);
    if (imageClient == nullptr) return nullptr;
    return new (std::nothrow) ImageIF(*imageClient, buffers, bufferSize, planeAspect, hardware, dlna);
}

AnyMediaPlayerInterface* MediaObjectFactory::createMediaPlayerInterface(AnySolvaneClient&, AudioIF*, AnyResourceManagerInterface&, MediaPlayerPublisher&,
                                                                        AnyMediaDataSource&, TSFilePlayer*, AnyDlnaStack*) {
    return nullptr;
}

AnyMediaDataConsumer* MediaObjectFactory::consumerOf(AnyMediaPlayerInterface&) { return nullptr; }

AnyMediaDataSource* MediaObjectFactory::createMediaDataSource() { return nullptr; }

AnyMediaDataSink* MediaObjectFactory::createMediaDataSink() { return nullptr; }
