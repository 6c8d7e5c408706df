// AnyResourceManagerInterface: how the UI framework asks for and gives back the display
// resources of the UI's resource client: the OSD, the video and the audio decoders. Requests and
// releases are recorded; updateResources() has the resource arbitrator carry them out and answers
// whether any were pending. Implemented by ApplicationClient.
#ifndef IVRA_ANYRESOURCEMANAGERINTERFACE_H
#define IVRA_ANYRESOURCEMANAGERINTERFACE_H

class AnyResourceManagerInterface {
public:
    // True when the client holds the OSD (a pending release is cancelled).
    virtual bool requestOSD() = 0;
    // Marks the OSD for release at the next updateResources(); true.
    virtual bool releaseOSD() = 0;
    // True when the client's video (audio) proxy exists; the request is carried out by
    // updateResources().
    virtual bool requestVideo() = 0;
    virtual bool releaseVideo() = 0;
    virtual bool requestAudio() = 0;
    virtual bool releaseAudio() = 0;
    virtual bool updateResources() = 0;
    virtual ~AnyResourceManagerInterface() {}
};

#endif
