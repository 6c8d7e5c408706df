// A source of media bytes for a data path: a file read through the porting layer, or a wrapper
// that caches a streamed source in a file. Offsets travel as a high and a low 32-bit word.
#ifndef MEDIA_FRAMEWORK_ANYSOURCE_H
#define MEDIA_FRAMEWORK_ANYSOURCE_H

#include <cstdint>

namespace Media {

class AnyParser;

class AnySource {
public:
    struct CachedRange {
        uint32_t offsetHigh = 0;
        uint32_t offsetLow = 0;
        uint32_t lengthHigh = 0;
        uint32_t lengthLow = 0;
    };
    // Seek origins (the porting layer's): from the start, from the end, from the current position.
    enum { FROM_START = 0, FROM_END = 1, FROM_CURRENT = 2 };

    virtual ~AnySource() = default;
    virtual bool canRead(const char* filespec) = 0;
    // A new source opened on that file, or null.
    virtual AnySource* clone(const char* filespec) = 0;
    // Bytes read; 0 at the end or on failure.
    virtual uint32_t read(uint8_t* buffer, uint32_t length) = 0;
    virtual bool tell(uint32_t& high, uint32_t& low) = 0;
    virtual bool seek(uint32_t high, uint32_t low, int mode) = 0;
    virtual bool size(uint32_t& high, uint32_t& low) = 0;
    // The extension (after the last point) or null.
    virtual const char* mimeType() = 0;
    virtual const char* filespec() = 0;
    virtual bool isStreamed() = 0;
    virtual bool isCached() = 0;
    virtual bool getCachedRange(CachedRange& range) = 0;
    virtual AnyParser* embeddedParser() = 0;
    // 0 for ordinary sources; a source of type 1 is never cached, may deliver a short header and
    // is exempt from the cached-amount check.
    virtual int getSourceType() = 0;
};

inline uint64_t joinWords(uint32_t high, uint32_t low) { return (static_cast<uint64_t>(high) << 32) | low; }
inline uint32_t highWord(uint64_t value) { return static_cast<uint32_t>(value >> 32); }
inline uint32_t lowWord(uint64_t value) { return static_cast<uint32_t>(value); }

}  // namespace Media

#endif
