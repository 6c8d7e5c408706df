// AnyDlnaVolumeControl: the receiver's volume and mute as the DLNA stack's renderer drives them
// (the control task implements it; the stack receives it once the control facade exists).
#ifndef IVRA_ANYDLNAVOLUMECONTROL_H
#define IVRA_ANYDLNAVOLUMECONTROL_H

class AnyDlnaVolumeControl {
public:
    virtual bool setVolume(unsigned volume) = 0;
    virtual unsigned getVolume() const = 0;
    virtual bool muteOn() = 0;
    virtual bool muteOff() = 0;
    virtual bool isMuted() const = 0;

protected:
    ~AnyDlnaVolumeControl() {}
};

#endif
