// MediaObjectFactory: the media side's maker for the set-top core: the media file reader, the
// image client and image interfaces, the media player interface and the media data source and
// sink. Its initialise installs the media framework player (external subtitle files) into the
// porting layer's media player, before the first player is opened.
#ifndef MEDIA_MEDIAOBJECTFACTORY_H
#define MEDIA_MEDIAOBJECTFACTORY_H

#include "ivra/AnyMediaObjectFactory.h"

class MediaObjectFactory : public AnyMediaObjectFactory {
public:
    bool initialise();
    AnyMediaFileReader* createMediaFileReader() override;
    AnyImageClient* createImageClient(ResourceArbitrator& arbitrator, ResourceAccess& access, OSDResourceManager& osd) override;
    AnyImageInterface* createImageInterface(AnyImageClient& client, uint32_t* const buffers[4], unsigned bufferSize, const Ratio& planeAspect,
                                            bool hardware, AnyDlnaStack* dlna) override;
    AnyMediaPlayerInterface* createMediaPlayerInterface(AnySolvaneClient& video, AudioIF* audio, AnyResourceManagerInterface& resources,
                                                        MediaPlayerPublisher& publisher, AnyMediaDataSource& source, TSFilePlayer* filePlayer,
                                                        AnyDlnaStack* dlna, AnyControlTaskPoster* poster) override;
    AnyMediaDataConsumer* consumerOf(AnyMediaPlayerInterface& player) override;
    AnyMediaDataSource* createMediaDataSource() override;
    AnyMediaDataSink* createMediaDataSink() override;
};

#endif
