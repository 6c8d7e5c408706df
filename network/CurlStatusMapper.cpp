#include "network/CurlStatusMapper.h"

namespace Curl {

Status StatusMapper::map(CURLcode code) {
    switch (static_cast<int>(code)) {
    case 0:
        return STATUS_OK;
    case 42:
        return STATUS_ABORTED;
    case 45:
        return STATUS_INTERFACE_FAILED;
    case 5:
    case 6:
    case 7:
    case 18:
    case 28:
    case 55:
    case 56:
        return STATUS_CONNECTION_FAILED;
    case 22:
    case 47:
    case 52:
    case 67:
        return STATUS_BAD_ANSWER;
    default:
        return STATUS_FAILED;
    }
}

Status StatusMapper::map(CURLMcode code) {
    if (code == CURLM_CALL_MULTI_PERFORM) return STATUS_CALL_AGAIN;
    if (code == CURLM_OK) return STATUS_OK;
    return STATUS_FAILED;
}

}  // namespace Curl
