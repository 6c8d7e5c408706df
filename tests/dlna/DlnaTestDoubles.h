// Doubles of the DLNA tests: an IP settings publisher that keeps nobody, and the receiver's
// volume and mute (read from the stack's event thread).
#ifndef TESTS_DLNA_DLNATESTDOUBLES_H
#define TESTS_DLNA_DLNATESTDOUBLES_H

#include "ivra/AnyDlnaVolumeControl.h"
#include "ivra/AnyIPSettingsPublisher.h"

#include <atomic>

class NoIpSettings : public AnyIPSettingsPublisher {
public:
    bool registerListener(AnyIPSettingsListener*) override { return true; }
    bool deregisterListener(AnyIPSettingsListener*) override { return true; }
};

class TestVolume : public AnyDlnaVolumeControl {
public:
    bool setVolume(unsigned v) override {
        volume = v;
        return true;
    }
    unsigned getVolume() const override { return volume; }
    bool muteOn() override { return muted = true; }
    bool muteOff() override { return !(muted = false); }
    bool isMuted() const override { return muted; }
    std::atomic<unsigned> volume{40};
    std::atomic<bool> muted{false};
};

#endif
