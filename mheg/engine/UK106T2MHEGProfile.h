// UK106T2MHEGProfile: the UK HD profile (6): HD video and graphics, JPEG, non-destructive tuning,
// the interaction channel with its streams, fonts of 20 to 36 points, files from "hybrid:".
#ifndef MHEG_ENGINE_UK106T2MHEGPROFILE_H
#define MHEG_ENGINE_UK106T2MHEGPROFILE_H

#include "mheg/engine/DefaultMHEGProfile.h"

class AnyCommandThread;
class MhegAutoBootPublisher;

// What is not overridden comes from DefaultMHEGProfile. The publisher and the command thread are
// kept by reference and must outlive the profile: the first goes to the filesystem provider, the
// second to the stream player provider.
class UK106T2MHEGProfile : public DefaultMHEGProfile {
public:
    UK106T2MHEGProfile(DsmccInterface& dsmcc, MhegCarouselInterface* carousel, MhegAutoBootPublisher& publisher,
                       AnyCommandThread& commands)
        : DefaultMHEGProfile(dsmcc, carousel), m_publisher(publisher), m_commands(commands) {}

    MHEGProfile profileType() const override { return 6; }
    bool isInputRegisterValid(int inputRegister) const override;
    bool isJpegSupported() const override { return true; }
    bool isHdVideoExtensionSupported() const override { return true; }
    bool isHdGraphicsPlaneExtensionSupported() const override { return true; }
    bool isNonDestructiveTuningSupported() const override { return true; }
    // The service number is ignored, so every service is allowed.
    bool isNonDestructiveTuneToServiceAllowed(int) const override { return true; }
    bool isInteractionChannelExtensionSupported() const override { return true; }
    // isInputRegisterValid asks this for register 6, so returning false here would also withdraw
    // that register.
    bool isICStreamingExtensionSupported() const override { return true; }
    bool isICEncryptedStreamExtensionSupported() const override { return true; }
    bool desktopColourPermitted() const override { return true; }
    bool fontClassPermitted() const override { return true; }
    int maxFontInstantiationsPermitted() const override { return 4; }
    // Returns null while the interaction channel's access rules do not exist, as
    // createStreamPlayerProvider does, so callers must check.
    AnyMhegFilesystemProvider* createFilesystemProvider() override;
    AnyMhegFontProvider* createFontProvider() override;
    AnyMhegStorageProvider* createStorageProvider() override;
    AnyMhegStreamPlayerProvider* createStreamPlayerProvider() override;
    const char* defaultFileSource() const override { return "hybrid:"; }
    // Refuses an extension that begins with ttc, all in lower or all in upper case; null counts as
    // supported.
    bool fileExtSupported(const char* extension) const override;
    bool isEntryFieldInputTypeSupported(InputType_Root) const override { return true; }

private:
    MhegAutoBootPublisher& m_publisher;
    AnyCommandThread& m_commands;
};

#endif
