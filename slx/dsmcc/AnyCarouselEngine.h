// AnyCarouselEngine: what a carousel reaches of the engine above its session: the module cache,
// the walk of every session's modules, targeted mode for every carousel, the error report hook,
// and the boot application locator's search.
#ifndef SLX_DSMCC_ANYCAROUSELENGINE_H
#define SLX_DSMCC_ANYCAROUSELENGINE_H

class CacheManager;
class Carousel;
class DSMCC_Visitor;

class AnyCarouselEngine {
public:
    virtual CacheManager& cacheManager() = 0;
    virtual void visitCache(DSMCC_Visitor& visitor) = 0;
    virtual void setCarouselToTargetedMode() = 0;
    virtual void reportError(unsigned event, unsigned detail) = 0;
    // The boot application locator searches the carousel; its result.
    virtual bool searchBootApplication(Carousel& carousel) = 0;
    virtual void resetBootAppSearchState() = 0;
    virtual ~AnyCarouselEngine() {}
};

#endif
