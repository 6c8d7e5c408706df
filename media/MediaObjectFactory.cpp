/*
 * Builds the media objects and returns them through their abstract interfaces. The create methods
 * allocate without exceptions, so callers must expect null when memory runs out, and the new
 * object is theirs to delete. initialise supplies the player layer with the function that makes
 * framework players.
 */
#include "media/MediaObjectFactory.h"

#include "media/ImageClient.h"
#include "media/ImageIF.h"
#include "media/IVRAMediaPlayerInterface.h"
#include "media/MediaDataSink.h"
#include "media/MediaDataSource.h"
#include "media/MediaFileReader.h"
#include "media/framework/MediaFrameworkPlayer.h"
#include "porting/media/zaz_media_framework.h"

#include <new>

bool MediaObjectFactory::initialise() {
    // Only the function is handed over here; no player is made yet.
    zaz_media_player_set_framework_factory(Media::MediaFrameworkPlayer::make);
    return true;
}

AnyMediaFileReader* MediaObjectFactory::createMediaFileReader() { return new (std::nothrow) MediaFileReader; }

AnyImageClient* MediaObjectFactory::createImageClient(ResourceArbitrator& arbitrator, ResourceAccess& access, OSDResourceManager& osd) {
    return new (std::nothrow) ImageClient(arbitrator, access, osd);
}

// The image interface draws through the media side's own image client.
AnyImageInterface* MediaObjectFactory::createImageInterface(AnyImageClient& client, uint32_t* const buffers[4], unsigned bufferSize,
                                                            const Ratio& planeAspect, bool hardware, AnyDlnaStack* dlna) {
    ImageClient* imageClient = dynamic_cast<ImageClient*>(&client);
    // ImageIF needs the concrete ImageClient, so any other implementation of the client interface
    // gets null instead of an image interface.
    if (imageClient == nullptr) return nullptr;
    return new (std::nothrow) ImageIF(*imageClient, buffers, bufferSize, planeAspect, hardware, dlna);
}

AnyMediaPlayerInterface* MediaObjectFactory::createMediaPlayerInterface(AnySolvaneClient& video, AudioIF* audio, AnyResourceManagerInterface& resources,
                                                                        MediaPlayerPublisher& publisher, AnyMediaDataSource& source,
                                                                        TSFilePlayer* filePlayer, AnyDlnaStack* dlna, AnyControlTaskPoster* poster) {
    return new (std::nothrow) IVRAMediaPlayerInterface(video, audio, resources, publisher, source, filePlayer, dlna, poster);
}

// Gives another view of the same player, not a new object, so it must not be deleted separately or
// used after the player is gone. A player of another class gives null.
AnyMediaDataConsumer* MediaObjectFactory::consumerOf(AnyMediaPlayerInterface& player) { return dynamic_cast<IVRAMediaPlayerInterface*>(&player); }

AnyMediaDataSource* MediaObjectFactory::createMediaDataSource() { return new (std::nothrow) MediaDataSource; }

AnyMediaDataSink* MediaObjectFactory::createMediaDataSink() { return new (std::nothrow) MediaDataSink; }
