// HeldImage: the image a download engine has found so far in a search, shared between the
// engine's worker (which offers new images) and the host's calls (which take it). Only an image
// of a higher version replaces the one held. Its own lock guards it.
#ifndef UPDATE_HELDIMAGE_H
#define UPDATE_HELDIMAGE_H

#include "update/Burner.h"
#include "update/DiruZephrin.h"

#include <mutex>
#include <new>

class HeldImage {
public:
    // True when image (not null) is now held: none was, or its version is higher.
    bool keepIfHigher(const CountedPointerOfBurner& image);
    // The image held, which is held no longer (null when none).
    CountedPointerOfBurner take();
    void reset();
    bool held();
    // True with the held image's version.
    bool version(unsigned long& version);

    // Fills info (when given) with the image's code size and version.
    static void describe(const CountedPointerOfBurner& image, DIRU_ZephrinDcfInfo* info);
    // The held image, taken, in a new host handle (a struct of the image alone) and described in
    // info; null when none is held or the handle cannot be made.
    template <typename Handle>
    Handle* takeIntoHandle(DIRU_ZephrinDcfInfo* info) {
        CountedPointerOfBurner image = take();
        if (image.isNull()) return nullptr;
        Handle* handle = new (std::nothrow) Handle{image};
        if (handle != nullptr) describe(image, info);
        return handle;
    }

private:
    std::mutex m_lock;  // guards m_image
    CountedPointerOfBurner m_image;
};

// The one engine of a kind in the process: made on first use, destroyed on request.
template <typename Engine>
class EngineInstance {
public:
    Engine* get() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_engine;
    }
    // The engine, made by make (which may return null) when there is none.
    template <typename Make>
    Engine* getOrMake(Make make) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_engine == nullptr) m_engine = make();
        return m_engine;
    }
    void destroy() {
        Engine* engine = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            engine = m_engine;
            m_engine = nullptr;
        }
        delete engine;
    }

private:
    std::mutex m_lock;  // guards m_engine
    Engine* m_engine = nullptr;
};

#endif
