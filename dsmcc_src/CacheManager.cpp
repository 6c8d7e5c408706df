#include "dsmcc_src/CacheManager.h"

#include "dsmcc_src/AnyModuleCarousel.h"
#include "dsmcc_src/Cache_Visitor.h"
#include "dsmcc_src/Module.h"

const CacheManager::Stage CacheManager::kStages[3] = {
    {0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu},
    {1024, 3, 30000, 4},
    {0, 0xFFFFFFFFu, 0, 0xFFFFFFFFu},
};

void CacheManager::adjustCacheSize(long long delta) {
    if (delta == 0) return;
    if (delta < 0) {
        unsigned long long down = static_cast<unsigned long long>(-delta);
        m_size = down >= m_size ? 0 : m_size - static_cast<unsigned>(down);
        return;
    }
    unsigned long long up = m_size + static_cast<unsigned long long>(delta);
    m_size = up > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<unsigned>(up);
    if (m_size > m_limit) HandleCacheFull();
}

bool CacheManager::makeRoomFor(unsigned bytes) {
    if (static_cast<unsigned long long>(m_size) + bytes <= m_limit) return true;
    if (!m_inPass) HandleCacheFull(bytes);
    return static_cast<unsigned long long>(m_size) + bytes <= m_limit;
}

bool CacheManager::isRoomForModule(const Module& module) const {
    if (module.GetPercentageComplete() > 0) return true;
    unsigned long long twice = 2ull * module.GetModuleSize();
    unsigned long long needed = twice + m_size;
    if (twice < m_limit / 16) return needed < m_limit;
    return needed < m_limit - m_limit / 8;
}

void CacheManager::Reset() {
    m_exceeded = false;
    m_limit = m_hostLimit;
}

void CacheManager::HandleCacheFull(unsigned incoming) {
    m_exceeded = true;
    unsigned long long prospective = static_cast<unsigned long long>(m_size) + incoming;
    unsigned floor = m_limit - m_limit / 10;
    unsigned target = prospective > floor ? static_cast<unsigned>(prospective - floor) : 0;
    if (m_engine == nullptr) return;
    m_engine->reportError(9, target);
    if (target != 0 && !m_inPass) {
        m_inPass = true;
        unsigned total = 0;
        for (const Stage& stage : kStages) {
            Cache_Visitor visitor(target, stage.minBytes, stage.maxUsage, stage.minIdleMs, stage.maxBlocks);
            m_engine->visitCache(visitor);
            for (Module* module : visitor.candidates()) {
                total += module->GetBytesOccupied();
                module->Reset();
            }
            if (total >= target) break;
        }
        m_inPass = false;
    }
    m_engine->setCarouselToTargetedMode();
}
