#include "hal/AllCharacterFilter.h"

namespace hal {

const AllCharacterFilter& AllCharacterFilter::instance() {
    static const AllCharacterFilter filter;
    return filter;
}

}  // namespace hal
