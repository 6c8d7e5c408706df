#include "mheg/host/MhegFilesystemOwner.h"

#include "mheg/host/AnyMhegFilesystemProvider.h"

void MhegFilesystemOwner::setProvider(AnyMhegFilesystemProvider* provider) {
    if (provider == m_provider) return;
    delete m_provider;
    m_provider = provider;
}

AnyMhegFilesystem* MhegFilesystemOwner::getFilesystem(const FileReference& reference) {
    return m_provider != nullptr ? m_provider->getFilesystem(reference) : nullptr;
}
