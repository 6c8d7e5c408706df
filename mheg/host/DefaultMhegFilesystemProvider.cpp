/*
 * Picks the file system by the reference's source, asking the carousel's first; null when neither
 * supports it.
 */
#include "mheg/host/DefaultMhegFilesystemProvider.h"

AnyMhegFilesystem* DefaultMhegFilesystemProvider::getFilesystem(const FileReference& reference) {
    const char* source = reference.source().c_str();
    if (m_dsmcc.isSourceSupported(source)) return &m_dsmcc;
    if (m_ci.isSourceSupported(source)) return &m_ci;
    return nullptr;
}
