// The configuration object's natives (the receiver's preferred languages and country; the rest
// fixed: pages change no setting), the capability and object-support queries, the A/V component
// handles and the asynchronous-token hooks.
#include "ooif/DavedCapabilities.h"
#include "ooif/OoifNatives.h"

#include "hbb_src/HbbDvb.h"
#include "utilities/QuoltTracer.h"

#include <atomic>
#include <cstdlib>

namespace {

QuoltTracer s_tracer("ooif/native_capabilities", false);
// Each capability native loads this pointer once into a local, so its null test and its call use
// the same object even if a store falls between them.
std::atomic<DavedCapabilities*> s_capabilities{nullptr};

}  // namespace

// Keeps the pointer without taking ownership: nothing here deletes the object, so it must outlive
// the last capability query.
void InitialiseDavedCapabilitiesHandler(DavedCapabilities* capabilities) { s_capabilities.store(capabilities); }

extern "C" {

void native_VoDInit4() {}

// With no handler the answer is 4 and *has is left unwritten, so the caller must check the return
// value before it reads the flag. The four queries below work the same way.
int native_CapabilityHasCapability(const char* name, int* has) {
    DavedCapabilities* c = s_capabilities.load();
    return c ? c->hasCapability(name, has) : 4;
}

int native_CapabilityGetXmlCapabilities(const char** xml) {
    DavedCapabilities* c = s_capabilities.load();
    return c ? c->getXmlCapabilities(xml) : 4;
}

int native_CapabilityGetExtraSDVideoDecodes(double* count) {
    DavedCapabilities* c = s_capabilities.load();
    return c ? c->getExtraSDVideoDecodes(count) : 4;
}

int native_CapabilityGetExtraHDVideoDecodes(double* count) {
    DavedCapabilities* c = s_capabilities.load();
    return c ? c->getExtraHDVideoDecodes(count) : 4;
}

int native_ObjectFactoryIsObjectSupported(const char* mimeType, int* supported) {
    DavedCapabilities* c = s_capabilities.load();
    return c ? c->isObjectSupported(mimeType, supported) : 4;
}

int native_ConfigGetPreferredAudioLanguage(const char** language) {
    // The layer's pointer is passed on without a copy here; with a null out pointer the layer is
    // not asked and the answer is still 0.
    if (language) *language = HBB_DVB_PreferredAudioLanguage();
    return 0;
}
int native_ConfigSetPrefferedAudioLangue(const char*) { return 0; }
int native_ConfigGetPreferredSubtitleLanguage(const char** language) {
    if (language) *language = HBB_DVB_PreferredSubtitleLanguage();
    return 0;
}
int native_ConfigSetPreferredSubtitleLanguage(const char*) { return 0; }
int native_ConfigGetCountryId(const char** country) {
    if (country) *country = HBB_DVB_GetCountryId();
    return 0;
}
int native_ConfigSetCountryId(const char*) { return 0; }
int native_ConfigGetRegionId(double* region) {
    // Fixed whatever a page sets: after native_ConfigSetRegionId(5) this still gives 123.
    if (region) *region = 123;
    return 0;
}
int native_ConfigSetRegionId(double) { return 0; }
int native_ConfigGetTimeShiftSynchronized(int* synchronised) {
    if (synchronised) *synchronised = 0;
    return 0;
}
int native_ConfigGetBlockUnrated(int* block) {
    if (block) *block = 1;
    return 0;
}
int native_ConfigGetText(const char*, const char** text) {
    // Each key gets this one literal, which must not be freed.
    if (text) *text = "Dummy Native Text";
    return 0;
}
int native_ConfigSetText(const char*, const char*) { return 0; }

int native_AVComponentReleaseHandle(void* component) {
    // The component must come from the malloc family and be released once; null does nothing.
    std::free(component);
    return 0;
}
}
