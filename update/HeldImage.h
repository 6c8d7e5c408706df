// HeldImage: the image a download engine has found so far in a search, shared between the
// engine's worker (which offers new images) and the host's calls (which take it). Only an image
// of a higher version replaces the one held. Its own lock guards it.
#ifndef UPDATE_HELDIMAGE_H
#define UPDATE_HELDIMAGE_H

#include "update/Burner.h"
#include "update/DiruZephrin.h"

#include <condition_variable>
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

// The one engine of a kind in the process: made on first use, destroyed on request. The host's
// calls reach it on their own threads (the control task's among them) while the DSM-CC engine's
// end destroys it, so a call works with it through a Use: destroy() waits until the uses taken
// before it have ended, and deletes the engine after them.
template <typename Engine>
class EngineInstance {
public:
    class Use {
    public:
        Use(Use&& other) noexcept : m_owner(other.m_owner), m_engine(other.m_engine) {
            other.m_owner = nullptr;
            other.m_engine = nullptr;
        }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        Use& operator=(Use&&) = delete;
        ~Use() {
            if (m_owner != nullptr) m_owner->release();
        }
        // Null when there was no engine.
        Engine* get() const { return m_engine; }
        Engine* operator->() const { return m_engine; }
        explicit operator bool() const { return m_engine != nullptr; }

    private:
        friend class EngineInstance;
        Use(EngineInstance* owner, Engine* engine) : m_owner(engine != nullptr ? owner : nullptr), m_engine(engine) {}
        EngineInstance* m_owner;
        Engine* m_engine;
    };

    // The engine as it stands (null when there is none), for a look only: it may go at once.
    Engine* get() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_engine;
    }
    // The engine, kept until the use ends; an empty use when there is none.
    Use use() {
        std::lock_guard<std::mutex> guard(m_lock);
        return take();
    }
    // The same, the engine made by make (which may return null) when there is none.
    template <typename Make>
    Use useOrMake(Make make) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_engine == nullptr) m_engine = make();
        return take();
    }
    void destroy() {
        Engine* engine = nullptr;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            engine = m_engine;
            m_engine = nullptr;
            m_unused.wait(guard, [this] { return m_uses == 0; });
        }
        delete engine;
    }

private:
    Use take() {
        if (m_engine != nullptr) ++m_uses;
        return Use(this, m_engine);
    }
    void release() {
        std::lock_guard<std::mutex> guard(m_lock);
        if (--m_uses == 0) m_unused.notify_all();
    }

    std::mutex m_lock;  // guards m_engine and m_uses
    std::condition_variable m_unused;
    unsigned m_uses = 0;
    Engine* m_engine = nullptr;
};

#endif
