// DefaultMHEGProfile: the base of the engine's profiles, with the UK profile's answers: SD only,
// no interaction channel, registers 3 to 5, fonts of 24 to 36 points, files from "DSM:", values
// kept in "ram://" and, on the recording drive, "pst://" (only "ram://" when the drive's store
// cannot be walked).
// UKMHEGProfile (0) overrides nothing; UK106T2MHEGProfile (6) adds HD, JPEG and the channel.
#ifndef MHEG_ENGINE_DEFAULTMHEGPROFILE_H
#define MHEG_ENGINE_DEFAULTMHEGPROFILE_H

#include "mheg/engine/AnyMHEGProfile.h"

class DsmccInterface;

class DefaultMHEGProfile : public AnyMHEGProfile {
public:
    // Owns the carousel interface.
    DefaultMHEGProfile(DsmccInterface& dsmcc, MhegCarouselInterface* carousel) : m_dsmcc(dsmcc), m_carousel(carousel) {}
    ~DefaultMHEGProfile() override;

    MHEGProfile profileType() const override { return 0; }
    bool isInputRegisterValid(int inputRegister) const override { return inputRegister >= 3 && inputRegister <= 5; }
    int getDefaultInputRegister() const override { return 3; }
    bool isColourDepthSupported() const override { return false; }
    bool isJpegSupported() const override { return false; }
    bool isHdVideoExtensionSupported() const override { return false; }
    bool isHdGraphicsPlaneExtensionSupported() const override { return false; }
    bool isNonDestructiveTuningSupported() const override { return false; }
    bool isNonDestructiveTuneToServiceAllowed(int) const override { return false; }
    bool isInteractionChannelExtensionSupported() const override { return false; }
    bool isICStreamingExtensionSupported() const override { return false; }
    bool isICEncryptedStreamExtensionSupported() const override { return false; }
    bool isImagePlaneSupported() const override { return false; }
    bool isProgramInvalidInProfile(const char* name) const override;
    bool mustRequestDecoders() const override { return false; }
    bool nonDefaultAVPermitted() const override { return true; }
    bool audioClipsPermitted() const override { return true; }
    bool desktopColourPermitted() const override { return false; }
    bool lineArtPermitted() const override { return true; }
    bool streamEventsPermitted() const override { return true; }
    bool videoScalingPermitted() const override { return true; }
    bool videoDecodeOffsetPermitted() const override { return true; }
    bool fontClassPermitted() const override { return false; }
    int maxFontInstantiationsPermitted() const override { return 0; }
    bool inputMaskExtensionSupported() const override { return false; }
    void notifyAppExit() override {}
    MhegCarouselInterface* getMhegCarouselInterface() const override { return m_carousel; }
    AnyMhegFilesystemProvider* createFilesystemProvider() override;
    AnyMhegFontProvider* createFontProvider() override;
    int getBuiltInFontIndex(const char* name) const override;
    AnyMhegStorageProvider* createStorageProvider() override;
    AnyMhegStreamPlayerProvider* createStreamPlayerProvider() override;
    void getLCNRange(int* first, int* last) const override;
    bool mhegAllowedOnService(int) const override { return true; }
    const char* defaultFileSource() const override { return "DSM:"; }
    bool fileExtSupported(const char*) const override { return true; }
    bool isFileCachingSupported() const override { return false; }
    bool isReceiverUniqueIdSupported() const override { return false; }
    bool isPlayVideoFromNVMSupported() const override { return false; }
    bool isPVRExtensionSupported() const override { return false; }
    bool isEntryFieldInputTypeSupported(InputType_Root inputType) const override { return inputType == 2; }

protected:
    // The built-in font provider with the given sizes; null when it cannot be made.
    AnyMhegFontProvider* makeFontProvider(unsigned count, const int* sizes);
    // "ram://" in memory and "pst://" on the recording drive; null when the drive's store cannot
    // be walked (the file layer is down) or memory runs out.
    static AnyMhegStorageProvider* makeDualStorageProvider();
    DsmccInterface& dsmcc() const { return m_dsmcc; }

private:
    DefaultMHEGProfile(const DefaultMHEGProfile&) = delete;
    DefaultMHEGProfile& operator=(const DefaultMHEGProfile&) = delete;

    DsmccInterface& m_dsmcc;
    MhegCarouselInterface* m_carousel;
};

class UKMHEGProfile : public DefaultMHEGProfile {
public:
    UKMHEGProfile(DsmccInterface& dsmcc, MhegCarouselInterface* carousel) : DefaultMHEGProfile(dsmcc, carousel) {}
    MHEGProfile profileType() const override { return 0; }
};

#endif
