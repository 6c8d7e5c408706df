// AnyAudioOutputControl: the loudness of the receiver (AudioOutputControl): one volume from 0 to
// 100, a mute per client and a relative volume for audio description.
#ifndef SLX_AV_ANYAUDIOOUTPUTCONTROL_H
#define SLX_AV_ANYAUDIOOUTPUTCONTROL_H

class AnyAudioOutputControl {
public:
    virtual bool initialise() = 0;
    // The next client id (0 to 3); -1 once four are registered.
    virtual int registerClient() = 0;
    virtual void muteOn(int client) = 0;
    virtual void muteOff(int client) = 0;
    virtual bool isMuted() const = 0;
    virtual unsigned getVolume() const = 0;
    virtual void setVolume(unsigned volume) = 0;
    // Applies the current state to both decoders: silent while any client mutes, else the volumes.
    virtual void refreshVolume() = 0;
    virtual void setADRelativeVolume(int offset) = 0;
    virtual int getADRelativeVolume() const = 0;
    virtual ~AnyAudioOutputControl() {}
};

#endif
