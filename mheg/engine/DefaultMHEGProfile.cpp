/*
 * Supplies the base profile's providers for files, fonts, storage and stream playing, each made
 * new on request. Font and storage creation go through protected helpers that take sizes or build
 * the two-part store, so derived profiles can reuse them. Those helpers return null on failure
 * after freeing what they had made, and storage then falls back to memory only.
 */
#include "mheg/engine/DefaultMHEGProfile.h"

#include "mheg/engine/Text.h"

#include "mheg/engine/AnyMhegProviders.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/host/DefaultMhegFilesystemProvider.h"
#include "mheg/host/MhegCarouselInterface.h"
#include "mheg/host/MhegFonts.h"
#include "mheg/host/MhegPstPersistentStorage.h"
#include "mheg/host/MhegStorageProviders.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

static QuoltTracer s_tracer("mheg_default_profile", false);

DefaultMHEGProfile::~DefaultMHEGProfile() { delete m_carousel; }

// The comparison is exact and case-sensitive; a null name is not reported as invalid.
bool DefaultMHEGProfile::isProgramInvalidInProfile(const char* name) const {
    return name != nullptr && (std::strcmp(name, "GEI") == 0 || std::strcmp(name, "RMD") == 0);
}

AnyMhegFilesystemProvider* DefaultMHEGProfile::createFilesystemProvider() { return new (mheg_alloc) DefaultMhegFilesystemProvider(m_dsmcc); }

// The built-in font through the profile's factory, which shows the UK character repertoire.
AnyMhegFontProvider* DefaultMHEGProfile::makeFontProvider(unsigned count, const int* sizes) {
    AnyFontFactory* factory = new (mheg_alloc) FreetypeFontFactory(new (mheg_alloc) UkMhegFontCharacterFilter);
    if (factory == nullptr) return nullptr;
    auto* provider = new (mheg_alloc) DynamicFreetypeFontProvider("rec://font/uk1", mhegBuiltInFontData(), mhegBuiltInFontLength(), factory);
    // The provider takes over the factory once it exists, so the factory is deleted here only when
    // the provider could not be made.
    if (provider == nullptr) {
        delete factory;
        return nullptr;
    }
    provider->setFontSizes(count, sizes);
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("built-in font rec://font/uk1: %s (%u bytes)\n", mhegBuiltInFontFace(), mhegBuiltInFontLength()));
    return provider;
}

AnyMhegFontProvider* DefaultMHEGProfile::createFontProvider() {
    static const int kSizes[] = {24, 26, 31, 36};
    return makeFontProvider(4, kSizes);
}

// Index 0 is the sole built-in font, under the same name makeFontProvider() registers; null or any
// other name gives -1.
int DefaultMHEGProfile::getBuiltInFontIndex(const char* name) const {
    return name != nullptr && std::strcmp(name, "rec://font/uk1") == 0 ? 0 : -1;
}

AnyMhegStorageProvider* DefaultMHEGProfile::makeDualStorageProvider() {
    auto* pst = new (mheg_alloc) MhegPstPersistentStorage;
    if (pst == nullptr) return nullptr;
    if (!pst->initialise()) {
        delete pst;
        return nullptr;
    }
    // From here the provider owns the persistent store. That is why a failed initialise() below
    // deletes the provider alone: deleting pst as well would free it twice.
    auto* provider = new (mheg_alloc) DualMhegStorageProvider(1024, pst);
    if (provider == nullptr) {
        delete pst;
        return nullptr;
    }
    if (!provider->initialise()) {
        delete provider;
        return nullptr;
    }
    return provider;
}

// The receiver keeps "pst://" values on its recording drive in this profile too, as the UK HD
// profile does: applications of either store there. Without a walkable store, "ram://" alone.
AnyMhegStorageProvider* DefaultMHEGProfile::createStorageProvider() {
    // Any failure in the helper, including lack of memory, leads to the memory-only store.
    if (AnyMhegStorageProvider* dual = makeDualStorageProvider()) return dual;
    trace_output(&s_tracer, 2, 1, 0, trace_string("no pst:// store (its folder cannot be walked): ram:// only\n"));
    return new (mheg_alloc) BasicMhegStorageProvider;
}

AnyMhegStreamPlayerProvider* DefaultMHEGProfile::createStreamPlayerProvider() { return new (mheg_alloc) NullMhegStreamPlayerProvider; }

void DefaultMHEGProfile::getLCNRange(int* first, int* last) const {
    if (first != nullptr) *first = 1;
    if (last != nullptr) *last = 799;
}
