/*
 * Keeps the profile query in an atomic pointer that one thread may set while another reads it.
 */
#include "hal/MhegProfile.h"

#include <atomic>

namespace hal {

namespace {

std::atomic<MhegProfileQuery> s_query{nullptr};

}  // namespace

void setMhegProfileQuery(MhegProfileQuery query) { s_query.store(query); }

int currentMhegProfile() {
    // Loaded once, so a removal between the test and the call cannot leave a null pointer to call.
    MhegProfileQuery query = s_query.load();
    return query != nullptr ? query() : -1;
}

}  // namespace hal
