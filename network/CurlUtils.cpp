#include "network/CurlUtils.h"

#include <cctype>
#include <curl/curl.h>

namespace Curl {

DateTime CurlUtils::getDate(const quolt::String& text) {
    if (text.charArray() == nullptr) return DateTime::invalid;
    time_t seconds = curl_getdate(text.charArray(), nullptr);
    if (seconds == -1) return DateTime::invalid;
    return DateTime(static_cast<unsigned int>(seconds));
}

void force_protocol_and_domain_to_lower_case(quolt::String& url) {
    const char* text = url.charArray();
    unsigned length = url.length();
    if (text == nullptr) return;
    unsigned p = 0;
    while (p < length && text[p] != '/') ++p;
    if (p >= length || p + 2 >= length) return;
    unsigned end = p + 2;
    while (end < length && text[end] != '/') ++end;
    if (end >= length) return;
    for (unsigned i = 0; i < end; ++i) url[i] = static_cast<char>(tolower(static_cast<unsigned char>(url[i])));
}

}  // namespace Curl
