// AnyMHEGProfile: an engine profile, through which every feature question is asked and which
// builds the providers of files, storage, fonts and interaction-channel streams. MHEGProfile
// values: 0 "uk_106_mheg_profile" to 6 "uk_106_t2_mheg_profile" (MHEGProfileManager).
#ifndef MHEG_ENGINE_ANYMHEGPROFILE_H
#define MHEG_ENGINE_ANYMHEGPROFILE_H

class AnyMhegFilesystemProvider;
class AnyMhegFontProvider;
class AnyMhegStorageProvider;
class AnyMhegStreamPlayerProvider;
class MhegCarouselInterface;

typedef int MHEGProfile;
typedef int InputType_Root;

class AnyMHEGProfile {
public:
    virtual ~AnyMHEGProfile() {}
    virtual MHEGProfile profileType() const = 0;
    virtual bool isInputRegisterValid(int inputRegister) const = 0;
    virtual int getDefaultInputRegister() const = 0;
    virtual bool isColourDepthSupported() const = 0;
    virtual bool isJpegSupported() const = 0;
    virtual bool isHdVideoExtensionSupported() const = 0;
    virtual bool isHdGraphicsPlaneExtensionSupported() const = 0;
    virtual bool isNonDestructiveTuningSupported() const = 0;
    virtual bool isNonDestructiveTuneToServiceAllowed(int serviceIndex) const = 0;
    virtual bool isInteractionChannelExtensionSupported() const = 0;
    virtual bool isICStreamingExtensionSupported() const = 0;
    virtual bool isICEncryptedStreamExtensionSupported() const = 0;
    virtual bool isImagePlaneSupported() const = 0;
    virtual bool isProgramInvalidInProfile(const char* name) const = 0;
    virtual bool mustRequestDecoders() const = 0;
    virtual bool nonDefaultAVPermitted() const = 0;
    virtual bool audioClipsPermitted() const = 0;
    virtual bool desktopColourPermitted() const = 0;
    virtual bool lineArtPermitted() const = 0;
    virtual bool streamEventsPermitted() const = 0;
    virtual bool videoScalingPermitted() const = 0;
    virtual bool videoDecodeOffsetPermitted() const = 0;
    virtual bool fontClassPermitted() const = 0;
    virtual int maxFontInstantiationsPermitted() const = 0;
    virtual bool inputMaskExtensionSupported() const = 0;
    virtual void notifyAppExit() = 0;
    virtual MhegCarouselInterface* getMhegCarouselInterface() const = 0;
    virtual AnyMhegFilesystemProvider* createFilesystemProvider() = 0;
    virtual AnyMhegFontProvider* createFontProvider() = 0;
    virtual int getBuiltInFontIndex(const char* name) const = 0;
    virtual AnyMhegStorageProvider* createStorageProvider() = 0;
    virtual AnyMhegStreamPlayerProvider* createStreamPlayerProvider() = 0;
    virtual void getLCNRange(int* first, int* last) const = 0;
    virtual bool mhegAllowedOnService(int serviceIndex) const = 0;
    virtual const char* defaultFileSource() const = 0;
    virtual bool fileExtSupported(const char* extension) const = 0;
    virtual bool isFileCachingSupported() const = 0;
    virtual bool isReceiverUniqueIdSupported() const = 0;
    virtual bool isPlayVideoFromNVMSupported() const = 0;
    virtual bool isPVRExtensionSupported() const = 0;
    virtual bool isEntryFieldInputTypeSupported(InputType_Root inputType) const = 0;
};

#endif
