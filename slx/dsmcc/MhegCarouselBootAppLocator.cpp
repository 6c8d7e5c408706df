#include "slx/dsmcc/MhegCarouselBootAppLocator.h"

#include "utilities/QuoltTracer.h"

#include <cstring>

static QuoltTracer s_tracer("dsmcc_carousel", false);

bool MhegCarouselBootAppLocator::setName(const char* name, unsigned length) {
    if (!name) return true;
    m_nameChecked = true;
    if (length == 0) {
        m_name[0] = 0;  // an empty fall-back: the search tries "/a" and "/startup"
        return true;
    }
    bool asIs = (length >= 1 && name[0] == '/') || (length >= 4 && std::memcmp(name, "DSM:", 4) == 0);
    unsigned needed = length + (asIs ? 0 : 1) + 1;
    m_nameChecked = true;
    if (needed > kNameSize) {
        m_name[0] = 0;
        trace_output(&s_tracer, 4, 1, 0,
                     trace_string("boot application name of %u bytes refused (at most %u)\n", length,
                                  unsigned(kNameSize - 1)));
        return false;
    }
    unsigned at = 0;
    if (!asIs) m_name[at++] = '/';
    std::memcpy(m_name + at, name, length);
    m_name[at + length] = 0;
    return true;
}
