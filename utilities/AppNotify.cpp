#include "utilities/AppNotify.h"

namespace quolt {

AppNotify app_notify;

}  // namespace quolt
