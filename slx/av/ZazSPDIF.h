// ZazSPDIF: the S/PDIF output over the porting layer. It hangs on the main ZazAudioIF as an
// extension, which hands it the decoder's mutex (the first one given is kept) and its current
// handle on registration and at every open and close; each call takes that mutex, so S/PDIF
// changes are serialised with every other call on decoder 0. Without a handle (the main decoder
// not open) every query answers 0 and every setting false, without calling the porting layer.
#ifndef SLX_AV_ZAZSPDIF_H
#define SLX_AV_ZAZSPDIF_H

#include "slx/av/AnySPDIFOutputControl.h"
#include "slx/av/AnyZazAudioExtension.h"

class ZazSPDIF : public AnySPDIFOutputControl, public AnyZazAudioExtension {
public:
    ZazSPDIF() : m_handle(nullptr), m_mutex(nullptr) {}

    void setAudioContext(ZidadMutex& mutex, ZAZ_AudioHandle handle) override;

    bool enable(bool on) override;
    int getMaximumAudioDelay() override;
    // The porting layer's default delay, 0.
    int getDefaultAudioDelay() override;
    int getAudioDelay() override;
    // A negative delay cannot be given to the porting layer and is refused.
    bool setAudioDelay(int milliseconds) override;
    // Output type 1 asks the porting layer for compressed output, any other for PCM; true whatever
    // the porting layer answers.
    bool setAudioOutput(AudioOutputType type) override;
    bool setSCMS(bool first, bool second) override;

private:
    bool ready() const { return m_handle != nullptr && m_mutex != nullptr; }

    ZAZ_AudioHandle m_handle;
    ZidadMutex* m_mutex;
};

#endif
