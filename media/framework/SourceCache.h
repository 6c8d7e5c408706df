// How much of a source is cached: a streamed source is fully cached once its cache holds the
// whole size, and cached enough for playback once it holds 256 KiB beyond the position played.
#ifndef MEDIA_FRAMEWORK_SOURCECACHE_H
#define MEDIA_FRAMEWORK_SOURCECACHE_H

#include <cstdint>

namespace Media {

class AnySource;

enum : uint32_t { CACHED_ENOUGH_MARGIN = 262144 };

bool isSourceFullyCached(AnySource* source);
bool isSourceCachedEnoughForPlayback(AnySource* source, uint64_t position);

}  // namespace Media

#endif
