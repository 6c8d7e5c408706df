#include "mheg/engine/MHEGProfileManager.h"

#include "ivra/diru/DiruServiceInformation.h"
#include "mheg/engine/AnyMhegProviders.h"
#include "mheg/engine/KeypressProcessor.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/UK106T2MHEGProfile.h"
#include "mheg/host/AnyMhegFilesystemProvider.h"
#include "mheg/host/DsmccMhegCarouselInterface.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "slx/dsmcc/FileReference.h"
#include "utilities/QuoltTracer.h"

#include <atomic>

static QuoltTracer s_tracer("mheg_profile", false);

namespace {

std::atomic<AnyMHEGProfile*> s_profile{nullptr};
std::atomic<int> s_profileType{0};

const char* const kNames[] = {"uk_106_mheg_profile",    "nz_mheg_profile",      "au_mheg_profile",       "sa_mheg_profile",
                              "ciplus_mheg_profile",    "freesat_mheg_profile", "uk_106_t2_mheg_profile"};

AnyMHEGProfile* buildCandidate(MHEGProfile profile, DsmccInterface& dsmcc) {
    if (profile == 0) {
        MhegCarouselInterface* carousel = new (mheg_alloc) DsmccMhegCarouselInterface(dsmcc);
        if (carousel == nullptr) return nullptr;
        AnyMHEGProfile* made = new (mheg_alloc) UKMHEGProfile(dsmcc, carousel);
        if (made == nullptr) delete carousel;
        return made;
    }
    if (profile == 6) {
        MHEGDisplayResources& display = mheg::displayResources();
        if (!display.hasOsd() || display.osdWidth() < 1280 || display.osdHeight() < 720 || !display.isJpegSupportedByHal()) {
            DIRU_ReportError(10, 0);
            return nullptr;
        }
        MhegCarouselInterface* carousel = new (mheg_alloc) DsmccMhegCarouselInterface(dsmcc);
        if (carousel == nullptr) return nullptr;
        if (mheg::autoboot_publisher == nullptr) {
            delete carousel;
            return nullptr;
        }
        AnyMHEGProfile* made = new (mheg_alloc) UK106T2MHEGProfile(dsmcc, carousel, *mheg::autoboot_publisher, mheg::command_thread);
        if (made == nullptr) delete carousel;
        return made;
    }
    return nullptr;
}

bool failInstall(const char* what) {
    trace_output(&s_tracer, 1, 1, 0, trace_string("profile %d not selected: %s\n", s_profileType.load(), what));
    DIRU_ReportError(10, 1);
    return false;
}

// Steps after the candidate is current: key processor, fonts, DSM-CC configuration, providers.
bool installCandidate() {
    AnyMHEGProfile* profile = s_profile.load();
    if (!KeypressProcessor::createInstance()) return failInstall("no key processor");
    if (!mheg::displayResources().setFontProvider(profile->createFontProvider())) return failInstall("no font provider");
    if (!mheg::firstSelection()) profile->getMhegCarouselInterface()->configureDsmcc();
    mheg::firstSelection() = false;
    AnyMhegFilesystemProvider* filesystems = profile->createFilesystemProvider();
    if (filesystems == nullptr) return failInstall("no file-system provider");
    if (!filesystems->initialise()) {
        delete filesystems;
        return failInstall("the file-system provider did not initialise");
    }
    mheg::filesystem_owner.setProvider(filesystems);
    AnyMhegStorageProvider* storage = profile->createStorageProvider();
    if (storage == nullptr) return failInstall("no storage provider");
    mheg::storage_owner.setProvider(storage);
    mheg::stream_player_owner.destroy();
    if (!mheg::stream_player_owner.initialise()) return failInstall("no stream player provider");
    // The interaction channel trusts the carousel of the provider: its server list and TLS
    // certificates.
    if (profile->isInteractionChannelExtensionSupported()) {
        AnyMhegFilesystem* carousel = filesystems->getFilesystem(FileReference("DSM://"));
        if (carousel == nullptr || mheg::autoboot_publisher == nullptr || !mheg::setIcTrustedFileSystem(carousel))
            return failInstall("no trusted file system for the interaction channel");
    }
    return true;
}

bool select(MHEGProfile profile, bool fallBack) {
    DsmccInterface* dsmcc = getDsmccInterface();
    if (dsmcc == nullptr) return false;
    AnyMHEGProfile* candidate = buildCandidate(profile, *dsmcc);
    if (candidate == nullptr) {
        mheg::firstSelection() = false;
        return false;
    }
    int previous = s_profileType.load();
    bool hadProfile = s_profile.load() != nullptr;
    if (hadProfile) MHEGProfileManager::freeProfile();
    MHEGProfileManager::setProfile(candidate);
    if (installCandidate()) return true;
    // The candidate is half installed and its predecessor freed: the previous type is selected
    // again, so that the engine always holds a whole profile.
    if (fallBack && hadProfile && previous != profile) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("profile %d selected again\n", previous));
        MHEGProfileManager::freeProfile();
        select(previous, false);
    }
    return false;
}

}  // namespace

void MHEGProfileManager::setProfile(AnyMHEGProfile* profile) {
    s_profile = profile;
    if (profile != nullptr) s_profileType.store(profile->profileType());
    mheg::filename_resolver.setProfile(profile);
}

AnyMHEGProfile* MHEGProfileManager::getProfile() { return s_profile.load(); }

MHEGProfile MHEGProfileManager::getProfileType() { return s_profileType.load(); }

const char* MHEGProfileManager::getProfileName(MHEGProfile profile) {
    return profile >= 0 && profile <= 6 ? kNames[profile] : "unknown profile";
}

void MHEGProfileManager::freeProfile() {
    mheg::filename_resolver.setProfile(nullptr);
    // The trusted file system goes with the provider.
    mheg::setIcTrustedFileSystem(nullptr);
    KeypressProcessor::freeInstance();
    mheg::filesystem_owner.setProvider(nullptr);
    delete s_profile.exchange(nullptr);
}

bool selectProfile(MHEGProfile profile) {
    bool selected = select(profile, true);
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("profile %d %s: current %d \"%s\"\n", profile, selected ? "selected" : "refused", s_profileType.load(),
                              MHEGProfileManager::getProfileName(s_profileType.load())));
    if (ZIDAD_Semaphore semaphore = mheg::selectProfileSemaphore()) ZIDAD_SemaphoreSignal(semaphore);
    return selected;
}
