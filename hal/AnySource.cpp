/*
 * Maps each status to a constant text for error reports; the strings are literals, so the caller
 * never frees them, and a value outside the enumeration gets the default text rather than null.
 */
#include "hal/AnySource.h"

namespace hal {

const char* AnySource::statusText(int status) {
    switch (status) {
    case Success: return "Success. Operation completed successfully.";
    case ReadError: return "ReadError. Error occurred reading data from the source.";
    case EndOfData: return "EndOfData. End of data was reached.";
    case BadParameter: return "BadParameter. An invalid parameter was passed to the function.";
    case OutOfMemory: return "OutOfMemory. Unable to allocate memory within the implementation of a function.";
    case OperationFail: return "OperationFail. An unspecified error occurred.";
    default: return "unknown AnySource::Status value";
    }
}

}  // namespace hal
