// MhegBiopHeaderContextParser: reads the service gateway's language list context (0x01060101)
// and gives the boot-application locator the name in the viewer's preferred language ("cym" for
// a viewer preferring "wel"), else the "und" entry. Every list and entry is bounded by the context
// that holds it; one that runs past its end ends the walk.
#ifndef SLX_DSMCC_MHEGBIOPHEADERCONTEXTPARSER_H
#define SLX_DSMCC_MHEGBIOPHEADERCONTEXTPARSER_H

#include "dsmcc_src/AnyBiopHeaderContextParser.h"

class AnyDiruHost;
class MhegCarouselBootAppLocator;

class MhegBiopHeaderContextParser : public AnyBiopHeaderContextParser {
public:
    MhegBiopHeaderContextParser(MhegCarouselBootAppLocator& locator, AnyDiruHost& host)
        : m_locator(locator), m_host(host) {}

    void parse(BIOP_FileType kind, const unsigned char* contexts, unsigned count, unsigned length) override;

private:
    MhegCarouselBootAppLocator& m_locator;
    AnyDiruHost& m_host;
};

#endif
