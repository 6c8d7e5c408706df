#include "tests/receiver/testui/TestUIApp.h"

#include "tests/receiver/testui/TestUIMedia.h"
#include "tests/receiver/testui/TestUIMheg.h"

#include "hal/Factory.h"
#include "hal/Pen.h"
#include "hal/RectCommand.h"
#include "hal/Renderer.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/UIAppClient.h"
#include "ivra/publishers/AnyRemoteKeyPressPublisher.h"
#include "ivra/publishers/AnyRemoteKeyPressResultCallback.h"
#include "porting/system/zaz_settings.h"
#include "utilities/os/zidad_debug.h"

#include <atomic>
#include <thread>

namespace {

std::atomic<TestUIApp*> s_app{nullptr};

}  // namespace

TestUIApp::~TestUIApp() { exitApplication(); }

void TestUIApp::startApplication(IVRAControlInterface* control, bool, PeskaSystemInitialiser*) {
    m_control = control;
    m_client = control != nullptr ? control->getUIAppClient() : nullptr;
    AnyRemoteKeyPressPublisher* keys = control != nullptr ? control->getRemoteKeyPressPublisher() : nullptr;
    m_listening = keys != nullptr && keys->registerListener(this);
    s_app.store(this);
    ZIDAD_RegisterCommand("ui", "Test UI: ui osd|osd_release|iframe|video_release|audio|audio_release|mheg_...", command,
                          ZIDAD_DEBUG_PARAM_STRING);
    ZIDAD_DebugPrintf("test ui: started, %s client, %s\n", m_client != nullptr ? "with its" : "without a",
                      m_listening ? "listening to keys" : "deaf to keys");
}

void TestUIApp::exitApplication() {
    s_app.store(nullptr);
    if (m_osdTaker.joinable()) m_osdTaker.join();
    if (m_listening && m_control != nullptr) m_control->getRemoteKeyPressPublisher()->deregisterListener(this);
    m_listening = false;
}

void TestUIApp::remoteKeyPress(ZAZ_keypressId key, AnyRemoteKeyPressResultCallback& callback) {
    ZIDAD_DebugPrintf("test ui: key %d\n", static_cast<int>(key));
    callback.keyPressHandled(true);
}

void TestUIApp::command(void* argument) {
    const char* text = static_cast<const char*>(argument);
    TestUIApp* app = s_app.load();
    if (app == nullptr || text == nullptr) return;
    std::string what(text);
    while (!what.empty() && (what.back() == ' ' || what.back() == '\r' || what.back() == '\n')) what.pop_back();
    bool done = app->m_client != nullptr && app->run(what);
    ZIDAD_DebugPrintf("test ui: %s: %s\n", what.c_str(), done ? "done" : "failed");
}

bool TestUIApp::run(const std::string& what) {
    if (what == "osd") return takeOsd();
    if (what == "osd_release") return releaseOsd();
    if (what == "osd_from_thread") {
        if (m_osdTaker.joinable()) m_osdTaker.join();
        m_osdTaker = std::thread([this] { ZIDAD_DebugPrintf("test ui: osd taken: %s\n", takeOsd() ? "done" : "failed"); });
        return true;
    }
    if (what == "iframe") return showIframe();
    if (what == "video_release") return release(&UIAppClient::releaseVideo);
    if (what == "audio") return m_client->requestAudio() && m_client->updateResources() && m_control->deselectAudioPid();
    if (what == "audio_release") return release(&UIAppClient::releaseAudio);
    bool known = false;
    if (what.compare(0, 3, "mp_") == 0) return m_control != nullptr && runTestUIMediaCommand(*m_control, what, known) && known;
    bool done = runTestUIMhegCommand(what, known);
    return known && done;
}

bool TestUIApp::takeOsd() {
    if (!m_client->requestOSD()) return false;
    m_client->updateResources();
    if (!m_client->setOsdPosition()) return false;
    hal::Factory* factory = static_cast<hal::Factory*>(m_client->factory());
    hal::Renderer* renderer = m_client->renderer();
    if (factory == nullptr || renderer == nullptr) return false;
    if (m_box == nullptr) {
        unsigned width = m_client->osdWidth(), height = m_client->osdHeight();
        hal::AnySurface* surface = factory->createSurface(*renderer, 0, 0, width, height);
        if (surface == nullptr) return false;
        zaze::ColourData red = factory->getColourAPI()->fromDirectColour(zaze::Colour(255, 255, 0, 0));
        hal::RectCommand* box =
            new hal::RectCommand(hal::Pen(red, red, 0, true, 1), URect(UPoint(width / 2, height / 2), USize(width - width / 2, height - height / 2)));
        if (!box->initialise() || !hal::DrawCommand::addCommandToSurface(*surface, box) || !renderer->insertOnTopOfDisplay(*surface)) {
            delete surface;
            return false;
        }
        surface->enable(true);
        m_box = surface;
    }
    renderer->requestFullScreenRefresh();
    m_client->updateVisibleContent();
    return true;
}

bool TestUIApp::releaseOsd() {
    if (m_box != nullptr) {
        m_client->renderer()->remove(*m_box);
        delete m_box;
        m_box = nullptr;
    }
    return release(&UIAppClient::releaseOSD);
}

bool TestUIApp::showIframe() {
    const unsigned char* frame = nullptr;
    uint32_t size = 0;
    int type = 0;
    if (!ZAZ_GetDataServiceSplashIframe(&frame, &size, &type)) return false;
    return m_client->requestVideo() && m_client->loadIframe(frame, static_cast<long>(size), static_cast<ZAZ_VideoStreamType>(type)) &&
           m_client->showIframe() && m_client->updateResources();
}

bool TestUIApp::release(bool (UIAppClient::*give)()) {
    if (!(m_client->*give)()) return false;
    m_client->updateResources();
    m_client->updateResources();
    return true;
}
