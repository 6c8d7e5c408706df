// DsmccError: the result code of the carousel's file and download operations.
#ifndef DSMCC_SRC_DSMCCERROR_H
#define DSMCC_SRC_DSMCCERROR_H

enum DsmccError : unsigned {
    DSMCC_NO_ERROR = 0,                 // no error; also a request accepted and pending
    DSMCC_ERROR_NOT_BOUND = 1000,       // a path component is not bound in its directory
    DSMCC_ERROR_INFLATE = 2000,         // inflating the module's data failed
    DSMCC_ERROR_DIRECTORY = 3000,       // a directory or service gateway object failed to parse
    DSMCC_ERROR_GENERAL = 4000,         // object parse failure, refused, missing name, ...
    DSMCC_ERROR_OBJECT_KIND = 5000,     // a BIOP object of another kind
    DSMCC_ERROR_HEADER = 6000,          // a BIOP message header failed to parse; every SSU module served
    DSMCC_ERROR_NO_GATEWAY = 7000,      // the carousel has no service gateway yet (the request waits)
    DSMCC_ERROR_GATEWAY_INVALID = 8000, // the service gateway is not valid
    DSMCC_ERROR_LOOP = 9000,            // a path goes through a directory already on it, or too deep
    DSMCC_ERROR_ARGUMENT = 60000        // bad argument, no session, or out of memory
};

#endif
