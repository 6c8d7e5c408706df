// AnyMediaObjectFactory: makes the media side's objects for the control task and the set-top
// root, which sit below the media library: the media file reader, the image client and image
// interfaces, the media player interface and the media data source and sink. The receiver
// program registers one before start-up (solvaneRegisterMediaObjectFactory); without one, or
// when a maker answers null, the object is named absent in the start-up log.
#ifndef IVRA_ANYMEDIAOBJECTFACTORY_H
#define IVRA_ANYMEDIAOBJECTFACTORY_H

#include <cstdint>

class AnyControlTaskPoster;
class AnyDlnaStack;
class AnyImageClient;
class AnyImageInterface;
class AnyMediaDataConsumer;
class AnyMediaDataSink;
class AnyMediaDataSource;
class AnyMediaFileReader;
class AnyMediaPlayerInterface;
class AnyResourceManagerInterface;
class AnySolvaneClient;
class AudioIF;
class MediaPlayerPublisher;
class OSDResourceManager;
class Ratio;
class ResourceAccess;
class ResourceArbitrator;
class TSFilePlayer;

class AnyMediaObjectFactory {
public:
    virtual ~AnyMediaObjectFactory() {}
    // Not yet initialised; the caller owns it.
    virtual AnyMediaFileReader* createMediaFileReader() = 0;
    // The resource client of the image function on the image OSD plane's manager.
    virtual AnyImageClient* createImageClient(ResourceArbitrator& arbitrator, ResourceAccess& access, OSDResourceManager& osd) = 0;
    // An image interface drawing through client; buffers are the four ARGB frame buffers of
    // bufferSize bytes each (null in hardware mode), which the caller keeps and frees. Not yet
    // initialised.
    virtual AnyImageInterface* createImageInterface(AnyImageClient& client, uint32_t* const buffers[4], unsigned bufferSize, const Ratio& planeAspect,
                                                    bool hardware, AnyDlnaStack* dlna) = 0;
    // Not yet initialised. The poster is the control task's queue, to which the player posts the
    // ends of stream that should stop it (the task stops it on its own thread).
    virtual AnyMediaPlayerInterface* createMediaPlayerInterface(AnySolvaneClient& video, AudioIF* audio, AnyResourceManagerInterface& resources,
                                                                MediaPlayerPublisher& publisher, AnyMediaDataSource& source, TSFilePlayer* filePlayer,
                                                                AnyDlnaStack* dlna, AnyControlTaskPoster* poster) = 0;
    // The face through which player takes the data pushed into the media data sink (null when it
    // takes none).
    virtual AnyMediaDataConsumer* consumerOf(AnyMediaPlayerInterface& player) = 0;
    virtual AnyMediaDataSource* createMediaDataSource() = 0;
    virtual AnyMediaDataSink* createMediaDataSink() = 0;
};

#endif
