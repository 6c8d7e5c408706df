// The media back-end library's own parts: the back ends' base classes, their components' shared
// life, and the engine handles of video/broadcast objects (OipfObjects.cpp keeps them).
#include "platform/browser/media/Vozed.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

VozedVideoBroadcastBackend::~VozedVideoBroadcastBackend() {}

namespace {
std::atomic<vozed::HandleResolver> s_resolver{nullptr};
}  // namespace

void vozed::setHandleResolver(HandleResolver resolver) { s_resolver.store(resolver); }

VozedVideoBroadcastBackend* VozedVideoBroadcastBackend::getBackendByVideoBroadcastHandle(void* handle) {
    vozed::HandleResolver resolver = s_resolver.load();
    return resolver && handle ? resolver(handle) : nullptr;
}

VozedBackend::AVComponent::AVComponent(int kind, const char* encoding, bool encrypted, double aspectRatio,
                                       const char* language, bool audioDescription, int audioChannels, bool hearingImpaired,
                                       bool active)
    : kind(kind),
      encoding(strdup(encoding ? encoding : "")),
      encrypted(encrypted),
      aspectRatio(aspectRatio),
      language(strdup(language ? language : "")),
      audioDescription(audioDescription),
      audioChannels(audioChannels),
      hearingImpaired(hearingImpaired),
      active(active) {}

VozedBackend::AVComponent::~AVComponent() {
    std::free(encoding);
    std::free(language);
}

void VozedBackend::AVComponent::preventDestruction() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_protected = true;
}

void VozedBackend::AVComponent::backendMarkUnused() {
    bool gone;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_backendUnused = true;
        m_protected = false;
        gone = m_libraryReleased;
    }
    if (gone) delete this;
}

void VozedBackend::AVComponent::libraryRelease() {
    bool gone;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_libraryReleased = true;
        gone = !m_protected || m_backendUnused;
    }
    if (gone) delete this;
}

