/*
 * Takes a private copy of one PMT section, so that the host's buffer is not needed once initialise
 * returns.
 */
#include "slx/dsmcc/DsmccPmtUpdate.h"

#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("dsmcc_pmt", false);

bool DsmccPmtUpdate::initialise(const unsigned char* pmt, unsigned length) {
    if (!pmt || length < 3) return false;
    unsigned sectionLength = ((unsigned(pmt[1]) & 0x0F) << 8) | pmt[2];
    if (sectionLength + 3 > length) {
        trace_output(&s_tracer, 4, 1, 0,
                     trace_string("PMT of program %d: section of %u bytes in %u given, dropped\n", m_programNumber,
                                  sectionLength + 3, length));
        return false;
    }
    // Bytes beyond the section are left out: a section length of 13 copies 16 bytes even if 20
    // were given.
    m_pmt.assign(pmt, pmt + sectionLength + 3);
    return true;
}
