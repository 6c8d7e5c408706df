// The internet status as the web browser facade last heard it.
#ifndef DAVED_ANYWEBBROWSERINTERNETSTATUSPROVIDER_H
#define DAVED_ANYWEBBROWSERINTERNETSTATUSPROVIDER_H

#include "daved/WebBrowserTypes.h"

class AnyWebBrowserInternetStatusProvider {
public:
    virtual bool getInternetStatus(InternetParams& params) const = 0;
    virtual ~AnyWebBrowserInternetStatusProvider() {}
};

#endif
