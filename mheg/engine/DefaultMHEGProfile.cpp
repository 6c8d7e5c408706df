#include "mheg/engine/DefaultMHEGProfile.h"

#include "mheg/engine/AnyMhegProviders.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/host/MhegCarouselInterface.h"
#include "mheg/host/NoSourceMhegFilesystemProvider.h"

#include <cstring>

DefaultMHEGProfile::~DefaultMHEGProfile() { delete m_carousel; }

bool DefaultMHEGProfile::isProgramInvalidInProfile(const char* name) const {
    return name != nullptr && (std::strcmp(name, "GEI") == 0 || std::strcmp(name, "RMD") == 0);
}

// The carousel and CI file systems come with the host's file systems; until then the provider
// serves no source.
AnyMhegFilesystemProvider* DefaultMHEGProfile::createFilesystemProvider() { return new (mheg_alloc) NoSourceMhegFilesystemProvider; }

AnyMhegFontProvider* DefaultMHEGProfile::makeFontProvider(unsigned count, const int* sizes) {
    AnyMhegFontProvider* provider = new (mheg_alloc) NoFontMhegFontProvider;
    if (provider != nullptr) provider->setFontSizes(count, sizes);
    return provider;
}

AnyMhegFontProvider* DefaultMHEGProfile::createFontProvider() {
    static const int kSizes[] = {24, 26, 31, 36};
    return makeFontProvider(4, kSizes);
}

int DefaultMHEGProfile::getBuiltInFontIndex(const char* name) const {
    return name != nullptr && std::strcmp(name, "rec://font/uk1") == 0 ? 0 : -1;
}

// The receiver's stores come with the host's storage; until then there is no store.
AnyMhegStorageProvider* DefaultMHEGProfile::createStorageProvider() { return new (mheg_alloc) NoStoreMhegStorageProvider; }

AnyMhegStreamPlayerProvider* DefaultMHEGProfile::createStreamPlayerProvider() { return new (mheg_alloc) NullMhegStreamPlayerProvider; }

void DefaultMHEGProfile::getLCNRange(int* first, int* last) const {
    if (first != nullptr) *first = 1;
    if (last != nullptr) *last = 799;
}
