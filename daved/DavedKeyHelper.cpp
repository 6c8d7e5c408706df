/*
 * Turns a browser key code into the number the engine expects by using the code as an index into
 * one of three tables; entries without a key, and codes past a table's end, give NO_KEY. The mode
 * picks the table first, and the customer name matters in HbbTV mode alone. The portal conversion
 * is plain arithmetic and uses no table.
 */
#include "daved/DavedKeyHelper.h"

#include "profile/ProfileAccessors.h"

#include <cstring>

namespace Daved {

namespace {

const int N = DavedKeyHelper::NO_KEY;

const int kDefault[] = {
    57399, 57385, 57386, 57387, 57388, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 461, 403, 404, 502, 406,
    412, 415, 473, 19, 413, 463, 424, 425, 427, 428, N, N, 457, N, N, N, N, N, 460, N,
    N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, 27};

const int kPulmo[] = {
    700, 1280, 1281, 1282, 1283, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 1288, 1042, 1043, 1044, 1045,
    1028, N, 1031, N, 1035, 1033, N, N, 1024, 1025, 771, 773, 775, 1039, 774, 1026, 1027, 1036, 2049, 2050,
    N, N, N, N, N, 2140, 2048, 2056, 777, 2052, 780, 1038, 768, 2051, 779};

const int kInternet[] = {57399, 57385, 57386, 57387, 57388, 48, 49, 50, 51, 52,
                         53, 54, 55, 56, 57, 57396, 403, 404, 502, 406};

static_assert(sizeof kDefault / sizeof kDefault[0] == 59, "default table: codes 0 to 58");
static_assert(sizeof kPulmo / sizeof kPulmo[0] == 55, "customer table: codes 0 to 54");
static_assert(sizeof kInternet / sizeof kInternet[0] == 20, "internet browser table: codes 0 to 19");

// The size comes from the array itself, so a longer table needs no change here. Testing for a
// negative code first keeps the cast from turning it into a huge index. In kDefault code 5 gives
// 48 and code 59 gives NO_KEY.
template <size_t n>
int lookUp(const int (&table)[n], hbb::KeyCode code) {
    return code >= 0 && size_t(code) < n ? table[code] : N;
}

// Reads the profile at each call; when the name can't be read the answer is false, which selects
// the default table.
bool isPulmo() {
    char name[256] = {};
    return Profile_GetCustomerName(name) && std::strcmp(name, "PULMO") == 0;
}

}  // namespace

int DavedKeyHelper::convertHbbKeyToGogiKey(hbb::KeyCode code, DavedMessageProcessor::BrowserMode mode) {
    if (mode == DavedMessageProcessor::BROWSER_MODE_INTERNET) return lookUp(kInternet, code);
    if (mode != DavedMessageProcessor::BROWSER_MODE_HBBTV) return N;
    return isPulmo() ? lookUp(kPulmo, code) : lookUp(kDefault, code);
}

// Codes 146 to 157 move to 208 to 219, so 150 becomes 212; the rest pass unchanged except 57.
int DavedKeyHelper::convertHbbKeyToPortalKey(hbb::KeyCode code) {
    if (code == 57) return 13;
    if (code >= 146 && code <= 157) return 208 + (code - 146);
    return code;
}

}  // namespace Daved
