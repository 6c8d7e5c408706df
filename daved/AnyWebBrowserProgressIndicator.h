// The progress indicator the browser shows while a broadband application loads.
#ifndef DAVED_ANYWEBBROWSERPROGRESSINDICATOR_H
#define DAVED_ANYWEBBROWSERPROGRESSINDICATOR_H

class AnyWebBrowserProgressIndicator {
public:
    virtual void showProgress(int value) = 0;
    virtual void hideProgress() = 0;
    virtual ~AnyWebBrowserProgressIndicator() {}
};

#endif
