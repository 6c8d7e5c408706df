// AnyMhegFilenameResolver: how the host's file systems turn a content reference into an absolute
// one under the engine's current application (the engine's filename resolver is the one).
#ifndef MHEG_HOST_ANYMHEGFILENAMERESOLVER_H
#define MHEG_HOST_ANYMHEGFILENAMERESOLVER_H

#include "slx/dsmcc/FileReference.h"

class AnyMhegFilenameResolver {
public:
    // The absolute reference, or FileReference::invalid.
    virtual FileReference resolve(const FileReference& reference) const = 0;
    virtual ~AnyMhegFilenameResolver() {}
};

namespace mheg {

// The resolver the host's file systems use; without one a reference resolves to itself when it is
// valid and absolute.
void installReferenceResolver(const AnyMhegFilenameResolver* resolver);
FileReference resolveReference(const FileReference& reference);

}  // namespace mheg

#endif
