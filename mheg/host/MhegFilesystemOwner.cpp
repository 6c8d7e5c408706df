/*
 * Passes file references to two replaceable hooks: resolveReference() hands one to the installed
 * resolver, and getFilesystem() asks the installed provider which file system serves it.
 */
#include "mheg/host/MhegFilesystemOwner.h"

#include "mheg/host/AnyMhegFilenameResolver.h"
#include "mheg/host/AnyMhegFilesystemProvider.h"

#include <atomic>

namespace mheg {

MhegFilesystemOwner filesystem_owner;

namespace {
std::atomic<const AnyMhegFilenameResolver*> s_resolver{nullptr};
}  // namespace

void installReferenceResolver(const AnyMhegFilenameResolver* resolver) { s_resolver.store(resolver); }

FileReference resolveReference(const FileReference& reference) {
    const AnyMhegFilenameResolver* resolver = s_resolver.load();
    if (resolver != nullptr) return resolver->resolve(reference);
    // Without a resolver only a valid, absolute reference passes unchanged; a relative one comes
    // back as invalid.
    return reference.isValid() && reference.isAbsolute() ? reference : FileReference::invalid;
}

}  // namespace mheg

void MhegFilesystemOwner::setProvider(AnyMhegFilesystemProvider* provider) {
    // Setting the current provider again must do nothing, or the delete below would leave
    // m_provider dangling.
    if (provider == m_provider) return;
    delete m_provider;
    m_provider = provider;
}

AnyMhegFilesystem* MhegFilesystemOwner::getFilesystem(const FileReference& reference) {
    return m_provider != nullptr ? m_provider->getFilesystem(reference) : nullptr;
}
