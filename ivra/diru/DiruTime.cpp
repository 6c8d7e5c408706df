// The date and time, the engine's debug output and its error reports.
#include "ivra/diru/AnyDiruSetTop.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "porting/system/zaz_hardware_state.h"
#include "slx/acquisition/TimeKeeper.h"
#include "slx/servicelist/AnySetTop.h"
#include "utilities/DateTime.h"
#include "utilities/QuoltTracer.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

static QuoltTracer s_tracer("slx/diru_osd", false);

namespace {

const unsigned MJD_OF_1970 = 40587;

// Either pointer may be null and is then skipped. Dividing by the 86400 seconds of a day drops the
// time of day: 172800 seconds after the start of 1970 give 40587 + 2 = 40589.
void writeDate(const DateTime& time, unsigned* mjd, unsigned* seconds) {
    // The day count itself: the broadcast's 16-bit date would wrap in 2038.
    if (mjd != nullptr) *mjd = MJD_OF_1970 + time.cTime32() / 86400;
    if (seconds != nullptr) *seconds = time.secondsSinceMidnight();
}

TimeKeeper* timeKeeper() {
    AnyDiruSetTop* setTop = DIRU_SetTop();
    return setTop != nullptr ? setTop->setTop().timeKeeper() : nullptr;
}

}  // namespace

void DIRU_GetCurrentDateAndTime(unsigned* mjd, unsigned* seconds) {
    TimeKeeper* keeper = timeKeeper();
    writeDate(keeper != nullptr ? keeper->getLocal(false) : DateTime(), mjd, seconds);
}

void DIRU_GetCurrentUTCDateAndTime(unsigned* mjd, unsigned* seconds) {
    TimeKeeper* keeper = timeKeeper();
    writeDate(keeper != nullptr ? keeper->getUTC(false) : DateTime(), mjd, seconds);
}

void DIRU_MHEG_DebugOut(const char* format, ...) {
    if (format == nullptr) return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // Longer output is cut to 511 characters and a terminator.
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    ZAZ_MHEG_DebugOut(text);
}

namespace {
std::atomic<unsigned> s_errorReports{0};
std::atomic<int> s_lastError{0};
}  // namespace

// Code and detail share one atomic word, so a reader on another thread never pairs the code of one
// report with the detail of another. Code 3 with detail 5 is stored as 0x305. The detail keeps its
// low eight bits and reads back as 0 to 255.
void DIRU_ReportError(int code, int detail) {
    s_lastError.store((code << 8) | (detail & 0xFF));
    s_errorReports.fetch_add(1);
}

unsigned DIRU_ErrorReports(int* code, int* detail) {
    int last = s_lastError.load();
    if (code != nullptr) *code = last >> 8;
    if (detail != nullptr) *detail = last & 0xFF;
    return s_errorReports.load();
}
