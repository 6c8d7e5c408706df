/*
 * Judges from a source's size and cached range, each given as pairs of 32-bit words, how far
 * playback can go on cached data.
 */
#include "media/framework/SourceCache.h"

#include "media/framework/AnySource.h"

namespace Media {

bool isSourceFullyCached(AnySource* source) {
    if (source == nullptr) return false;
    if (!source->isStreamed()) return true;
    if (!source->isCached()) return false;
    uint32_t high = 0;
    uint32_t low = 0;
    AnySource::CachedRange range;
    if (!source->size(high, low) || !source->getCachedRange(range)) return false;
    uint64_t size = joinWords(high, low);
    // A size of 0, or a range that starts past offset 0, cannot show that the whole source is
    // held.
    if (size == 0 || joinWords(range.offsetHigh, range.offsetLow) != 0) return false;
    return joinWords(range.lengthHigh, range.lengthLow) >= size;
}

bool isSourceCachedEnoughForPlayback(AnySource* source, uint64_t position) {
    if (source == nullptr) return false;
    uint32_t high = 0;
    uint32_t low = 0;
    AnySource::CachedRange range;
    if (!source->getCachedRange(range) || !source->size(high, low)) return false;
    uint64_t end = joinWords(range.offsetHigh, range.offsetLow) + joinWords(range.lengthHigh, range.lengthLow);
    // For position 1000000 the range must end beyond 1262144; the second test admits the last
    // stretch, where less than the margin remains.
    return end > position + CACHED_ENOUGH_MARGIN || end == joinWords(high, low);
}

}  // namespace Media
