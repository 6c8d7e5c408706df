// WebBrowserResult: a request to the web browser listener that the control task waits for: the
// browser side answers success() or failed() from its own thread, and isOkay() blocks the
// requester until then.
#ifndef IVRA_WEBBROWSERRESULT_H
#define IVRA_WEBBROWSERRESULT_H

#include "ivra/AnyResultCallback.h"
#include "utilities/ZidadSemaphore.h"

#include <atomic>

class WebBrowserResult : public AnyResultCallback {
public:
    WebBrowserResult() : m_result(false) {}

    // Creates the semaphore (count 0); false when it cannot.
    bool initialise() { return m_semaphore.initialise(0); }

    void success() override;
    void failed() override;
    void addParam(bool) override {}
    void addParam(int) override {}
    void addParam(const char*) override {}

    // Waits without limit for the answer; true for success.
    bool isOkay();

private:
    WebBrowserResult(const WebBrowserResult&) = delete;
    WebBrowserResult& operator=(const WebBrowserResult&) = delete;

    std::atomic<bool> m_result;
    ZidadSemaphore m_semaphore;
};

#endif
