/*
 * Bridges the software update subsystem and the control task: scan requests go down to the monitor
 * as plain integers, and its reports come back as heap messages posted to the task. The country
 * source is a plain function with no context argument, so the task it asks is kept in a file-wide
 * atomic pointer, which initialise sets and the destructor clears.
 */
#include "ivra/WebUpdateMonitorLink.h"

#include "ivra/IVRAControlTask.h"
#include "ivra/WebUpdateFinderMessage.h"
#include "ivra/WebUpdateMonitorMessage.h"
#include "slx/core/CountryIF.h"
#include "update/DiruSoftwareUpdate.h"
#include "utilities/NeverFail.h"

#include <atomic>

namespace {

// The task whose country the applicability check asks for.
std::atomic<IVRAControlTask*> g_countryTask{nullptr};

}  // namespace

WebUpdateMonitorLink::WebUpdateMonitorLink(IVRAControlTask& task) : m_task(task), m_monitor(*this) {}

WebUpdateMonitorLink::~WebUpdateMonitorLink() {
    IVRAControlTask* expected = &m_task;
    // The source is withdrawn only if this link's task is still the registered one; after another
    // task has replaced it, the exchange fails and that registration stays.
    if (g_countryTask.compare_exchange_strong(expected, nullptr)) DIRU_SoftwareUpdateSetCountrySource(nullptr);
}

bool WebUpdateMonitorLink::initialise() {
    // Stored before the function is installed, so that a country query arriving at once finds the
    // task.
    g_countryTask.store(&m_task);
    DIRU_SoftwareUpdateSetCountrySource(&WebUpdateMonitorLink::countryCode);
    return m_monitor.initialise();
}

const char* WebUpdateMonitorLink::countryCode() {
    IVRAControlTask* task = g_countryTask.load();
    return task != nullptr ? CountryIF::getCountryString(task->getCountry(), 2) : nullptr;
}

bool WebUpdateMonitorLink::startWebScan(WebUpdateTriggerType trigger, WebSearchType type) {
    return m_monitor.startWebScan(static_cast<int>(trigger), static_cast<int>(type));
}

void WebUpdateMonitorLink::postFinderReport(WebUpdateFinderReport report) {
    AnyMessage* message = new (quolt::neverFail)
        WebUpdateFinderMessage(report.percentageSearched, report.percentageLoaded, report.softwareVersion, report.complete,
                               report.error, std::move(report.descriptions));
    // The message is ours again when the post answers false, so it is deleted here.
    if (!m_task.postMessage(message)) delete message;
}

void WebUpdateMonitorLink::postAnnouncement(WebUpdateAnnouncement announcement) {
    AnyMessage* message = new (quolt::neverFail) WebUpdateMonitorMessage(announcement.updateType, announcement.oui, announcement.version,
                                                                          announcement.downloadType, announcement.texts);
    if (!m_task.postMessage(message)) delete message;
}
