// The engine's pools of registered component prototypes: sixteen slots each, searched in
// registration order. A pool owns and deletes its prototypes (the renderer pool only when asked).
#ifndef MEDIA_FRAMEWORK_COMPONENTPOOL_H
#define MEDIA_FRAMEWORK_COMPONENTPOOL_H

#include "media/framework/AnyDecoder.h"
#include "media/framework/AnyParser.h"
#include "media/framework/AnyRenderer.h"
#include "media/framework/AnySource.h"

namespace Media {

template <typename Component>
class ComponentPool {
public:
    enum { CAPACITY = 16 };
    ComponentPool() = default;
    ~ComponentPool() { deleteAll(); }
    // False when all slots are taken.
    bool add(Component* prototype) {
        if (prototype == nullptr || m_count >= CAPACITY) return false;
        m_slot[m_count++] = prototype;
        return true;
    }
    int count() const { return m_count; }

protected:
    void deleteAll() {
        for (int i = 0; i < m_count; ++i) delete m_slot[i];
        m_count = 0;
    }
    Component* m_slot[CAPACITY] = {};
    int m_count = 0;

private:
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;
};

class SourcePool : public ComponentPool<AnySource> {
public:
    AnySource* findSource(const char* filespec, bool streamedAllowed) {
        for (int i = 0; i < m_count; ++i) {
            if (!streamedAllowed && m_slot[i]->isStreamed()) continue;
            if (m_slot[i]->canRead(filespec)) return m_slot[i]->clone(filespec);
        }
        return nullptr;
    }
};

class ParserPool : public ComponentPool<AnyParser> {
public:
    AnyParser* findParser(const char* mimeType, const uint8_t* header, AnySource* source) {
        for (int i = 0; i < m_count; ++i) {
            if (m_slot[i]->canParse(mimeType, header)) return m_slot[i]->clone(source);
        }
        return nullptr;
    }
};

class DecoderPool : public ComponentPool<AnyDecoder> {
public:
    AnyDecoder* findDecoder(AnyRawPacket* packet) {
        for (int i = 0; i < m_count; ++i) {
            if (m_slot[i]->canDecode(packet)) return m_slot[i]->clone();
        }
        return nullptr;
    }
};

class RendererPool : public ComponentPool<AnyRenderer> {
public:
    // Renderers are shared, never cloned.
    AnyRenderer* findRenderer(int streamType) {
        for (int i = 0; i < m_count; ++i) {
            if (m_slot[i]->canRender(streamType)) return m_slot[i];
        }
        return nullptr;
    }
    // Forgets all renderers without deleting them.
    void clear() { m_count = 0; }
};

}  // namespace Media

#endif
