// AnyEITPrivateDescriptorSelector: whether a private descriptor of an event's loop is the one to
// keep for a language (the descriptor list builder asks while it copies private descriptors).
#ifndef SLX_ANYEITPRIVATEDESCRIPTORSELECTOR_H
#define SLX_ANYEITPRIVATEDESCRIPTORSELECTOR_H

#include "slx/core/LanguageCode.h"
#include "slx/descriptors/DescriptorList.h"

class AnyEITPrivateDescriptorSelector {
public:
    virtual bool select(const DescriptorList::const_iterator& descriptor, unsigned tag, unsigned privateDataSpecifier,
                        const LanguageCode& language) const = 0;
    virtual ~AnyEITPrivateDescriptorSelector() {}
};

#endif
