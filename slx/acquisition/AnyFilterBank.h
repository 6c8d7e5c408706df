// AnyFilterBank: the section filter bank of one input source as the SI hubs' section filter
// pools use it: a filter per match pattern, filled into a consumer.
#ifndef SLX_ANYFILTERBANK_H
#define SLX_ANYFILTERBANK_H

#include "porting/media/zaz_section_filter.h"

class AnySectionConsumer;
class AnySectionMatchPattern;

class AnyFilterBank {
public:
    // A requested filter: the porting layer's bank and filter. Made by requestFilter, owned by the
    // caller, deleted by cancelFilter.
    class FilterHandle {
    public:
        FilterHandle() : bankHandle(nullptr), filterHandle(nullptr) {}
        explicit FilterHandle(ZAZ_FilterBankHandle bank) : bankHandle(bank), filterHandle(nullptr) {}

        ZAZ_FilterBankHandle bankHandle;
        ZAZ_FilterHandle filterHandle;
    };

    // A filter for the pattern whose sections go to the consumer; null when none can be set.
    virtual FilterHandle* requestFilter(const AnySectionMatchPattern& pattern, AnySectionConsumer* consumer) = 0;
    // Stops the filter and deletes the handle; null is ignored.
    virtual void cancelFilter(FilterHandle* handle) = 0;
    virtual ~AnyFilterBank() {}
    // The porting layer's bank.
    virtual ZAZ_FilterBankHandle filterBankHandle() const = 0;
};

#endif
