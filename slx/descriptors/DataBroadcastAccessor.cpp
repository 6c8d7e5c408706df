#include "slx/descriptors/DataBroadcastAccessor.h"

#include "slx/descriptors/DataBroadcastDescriptor.h"
#include "slx/descriptors/DescriptorList.h"

bool DataBroadcastAccessor::queryDataBroadcastId(const DescriptorList& list, unsigned short id) {
    for (DescriptorList::const_iterator it = list.find(DataBroadcastDescriptor::TAG); it != list.end();
         it = list.find(DataBroadcastDescriptor::TAG, ++DescriptorList::const_iterator(it))) {
        if (DataBroadcastDescriptor(it.descriptor()).id() == id) return true;
    }
    return false;
}
