// StubMHEGClient: an MHEG client that does nothing and answers false, for tests to override the
// few operations they watch.
#ifndef TESTS_SLX_SELECTION_STUBMHEGCLIENT_H
#define TESTS_SLX_SELECTION_STUBMHEGCLIENT_H

#include "slx/selection/AnyMHEGClient.h"

class StubMHEGClient : public AnyMHEGClient {
public:
    void requestResources() override {}
    void releaseResources() override {}
    bool enabledByServiceSupervisor() override { return false; }
    bool disabledByServiceSupervisor() override { return false; }
    bool isMhegEnabled() const override { return false; }
    bool enabledByUI() override { return false; }
    bool disabledByUI() override { return false; }
    bool restartApplication() override { return false; }
    bool isMhegEnabledByServiceSuperVisor() const override { return false; }
    bool keypressHandlerEnable(bool) override { return false; }
    bool handleKeypress(ZAZ_keypressId&) override { return false; }
    bool enableMhegPinProtection(bool) override { return false; }
    bool camApplicationAvailable(unsigned int, UString, SolvaneMHEGProfile) override { return false; }
    bool camApplicationUnavailable(unsigned int) override { return false; }
    bool selectMhegProfile(SolvaneMHEGProfile) override { return false; }
    bool getMhegProfile(SolvaneMHEGProfile&) const override { return false; }
    bool isMhegProfileSupported(SolvaneMHEGProfile) const override { return false; }
    bool allowDisplayScaling() override { return false; }
    void mediaPlayerReselectStreams() override {}
    void audioDescriptionPreferenceChanged() override {}
    void subtitlePreferenceChanged() override {}
    void videoPreferenceChanged() override {}
    void videoScalingChanged(const VideoWindowPair&) override {}
};

#endif
