/*
 * Keeps one process-wide pointer to the customer data provider, not owned, and answers with the
 * all-empty object while it is null.
 */
#include "daved/NullCustomerDataProvider.h"

#include <atomic>

namespace {
NullCustomerDataProvider s_null;
std::atomic<AnyCustomerDataProvider*> s_provider{nullptr};
}  // namespace

void setCustomerDataProvider(AnyCustomerDataProvider* provider) { s_provider.store(provider); }

AnyCustomerDataProvider& getCustomerDataProvider() {
    AnyCustomerDataProvider* provider = s_provider.load();
    return provider ? *provider : s_null;
}
