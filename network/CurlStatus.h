// Curl::Status: the result of every HTTP transfer operation of the system's client layer, and
// the two ways of handling redirects a transfer is given.
#ifndef NETWORK_CURLSTATUS_H
#define NETWORK_CURLSTATUS_H

namespace Curl {

enum Status {
    // Sets of transfers only: call perform again at once.
    STATUS_CALL_AGAIN = -1,
    // A response was received (its HTTP response code may still be an error).
    STATUS_OK = 0,
    // The request could not be prepared: no handle, URL refused, header list not copied.
    STATUS_NOT_STARTED = 1,
    // Cancelled by the wrapper's owner.
    STATUS_ABORTED = 2,
    // The network interface failed.
    STATUS_INTERFACE_FAILED = 3,
    // Host or proxy not resolved, no connection, time-out, partial file, send or receive error.
    STATUS_CONNECTION_FAILED = 4,
    // The answer is unusable: HTTP error returned, too many redirects, nothing, login denied.
    STATUS_BAD_ANSWER = 5,
    // Any other failure; also the answer of a set or share that is not initialised.
    STATUS_FAILED = 6
};

enum HttpRedirectHandling {
    // Redirects are not followed: the 3xx answer is the final one.
    REDIRECT_NONE = 0,
    // libcurl follows them itself, at most 10.
    REDIRECT_BY_LIBRARY = 1,
    // The wrapper follows them after asking its redirect permission.
    REDIRECT_BY_PERMISSION = 2
};

enum HttpRedirectCallbackHandling {
    // The header lines of an answer that is about to be followed are swallowed.
    REDIRECT_HEADERS_SWALLOWED = 0,
    // They reach the header sink like any other.
    REDIRECT_HEADERS_PASSED = 1
};

}  // namespace Curl

#endif
