// HDCP on the HDMI output: switching authentication on and off, the transmitter's keys from the
// key file, the blue background, and the task "HDMI HDCP Task" that follows the kit's HDCP states,
// retries failed authentications and, after four quick retries, switches the output off and on.
#include "porting/media/zaz_hdmi_private.h"

#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChipResult.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/system/zaz_production_test.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/quolt_root.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <pthread.h>
#include <string>

namespace {

enum { HDCP_STATE_MAX = 16, RETRY_INTERVAL_MS = 2000, BLUE = 0x000000FF };

bool isFailure(unsigned s) { return s == 1 || s == 6 || s == 13 || s == 14; }

// Verbose (level 4): what the task makes of each state it is told or reads, and every start of an
// authentication with the thread that began it (QUOLT_TRACE_LEVELS=zaz/hdcp=4).
QuoltTracer s_tracer("zaz/hdcp", false);

bool tracing() { return s_tracer.level() >= 4; }

const char* threadName() {
    static thread_local char name[16];
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0) name[0] = '\0';
    return name;
}

unsigned kitState() {
    unsigned s = hdmi_output()->hdcpState();
    return s > unsigned(HDCP_STATE_MAX) ? unsigned(HDCP_STATE_MAX) : s;
}

// The kit's HDCP call-backs: each posts the state to the task.
void hdcpCallback(void*, int) {
    unsigned s = kitState();
    ZIDAD_Message message = {{s, 0, s}};
    ZIDAD_MessageSend(hdmi_module().queue, &message, 0);
}

void loadKeysFrom(const std::string& keyFile);

// Overwrites secret bytes so that no copy of a key outlives its use.
void wipe(void* bytes, size_t n) {
    volatile uint8_t* p = static_cast<volatile uint8_t*>(bytes);
    while (n-- > 0) *p++ = 0;
}

void setBackground(uint32_t colour) {
    Display* display = get_display_handle(0);
    Display::Settings settings;
    display->getSettings(&settings);
    if (settings.backgroundColour == colour) return;
    settings.backgroundColour = colour;
    display->setSettings(settings);
}

// The task's argument is the key file it loads first, named by the thread that makes the task: the
// root folder is read there, never from the task's thread while another thread may be setting it
// (a test process gives each test a root folder of its own, and the task outlives the test that
// made it). The task owns the name: a program that ends right after start-up frees nothing the
// task may still read.
void hdcpTask(void* argument) {
    HdmiModule& m = hdmi_module();
    // The state, the key flag and the start time were set before the task was made: a task that
    // starts late must not wipe an authentication the output has begun meanwhile.
    {
        std::unique_ptr<std::string> firstKeyFile(static_cast<std::string*>(argument));
        loadKeysFrom(*firstKeyFile);
    }
    unsigned s = 0;
    for (;;) {
        while (!m.outputOn) ZIDAD_Sleep(200);
        ZIDAD_Message message;
        if (ZIDAD_MessageGet(m.queue, &message, 1000)) {
            s = static_cast<unsigned>(message.word[0]);
            if (tracing()) trace_output(&s_tracer, 4, 1, 0, trace_string("told state %u, task's %u\n", s, unsigned(m.hdcpState)));
        } else if (m.hdcpState != HDCP_STATE_ENCRYPTED && m.outputOn && m.connected && m.hdcpEnabled) {
            s = kitState();
            if (tracing()) trace_output(&s_tracer, 4, 1, 0, trace_string("read state %u, task's %u\n", s, unsigned(m.hdcpState)));
        }
        if (!m.outputOn || !m.connected) continue;
        if (m.keysLoaded && !ZAZ_TestHDCPKey()) {
            hdmi_mutex_wait(m.hdcpSemaphore);
            zaz_hdmi_enable_disable_blue_background(true);
            hdmi_mutex_signal(m.hdcpSemaphore);
            hdcp_load_keys();
            if (m.hdcpState == HDCP_STATE_ENCRYPTED) hdmi_output()->disableHdcpAuthentication();
            m.hdcpState = kitState();
            s = m.hdcpState;
        } else if (!m.keysLoaded && ZAZ_TestHDCPKey()) {
            hdcp_load_keys();
        }
        if (!m.hdcpEnabled) continue;
        if (!m.keysLoaded) {
            hdmi_mutex_wait(m.hdcpSemaphore);
            zaz_hdmi_enable_disable_blue_background(true);
            hdmi_mutex_signal(m.hdcpSemaphore);
            continue;
        }
        if (isFailure(s)) {
            if (tracing()) {
                trace_output(&s_tracer, 4, 1, 0, trace_string("failure %u, %u ms after the start, retries %u\n", s,
                                                              unsigned(hdmi_now() - m.lastStart), unsigned(m.retries)));
            }
            if (hdmi_now() - m.lastStart > RETRY_INTERVAL_MS) {
                hdmi_mutex_wait(m.hdcpSemaphore);
                unsigned again = kitState();
                if (isFailure(again) && m.hdcpEnabled) {
                    if (m.retries >= 3) zaz_hdmi_enable_disable_blue_background(true);
                    hdmi_output()->disableHdcpAuthentication();
                    m.lastDisable = hdmi_now();
                    hdmi_apply_sink_preference();
                }
                hdmi_mutex_signal(m.hdcpSemaphore);
                bool recovered = false;
                if (m.retries < 4) {
                    m.retries.fetch_add(1);
                    hdmi_settle(100);
                } else {
                    // Switching the output races hot plug unless it holds the hot-plug semaphore,
                    // taken before the HDCP semaphore as hot plug takes them.
                    hdmi_mutex_wait(m.hotplugSemaphore);
                    hdmi_switch(false);
                    hdmi_settle(100);
                    hdmi_switch(true);
                    hdmi_mutex_signal(m.hotplugSemaphore);
                    recovered = true;
                    m.retries = 1;
                }
                hdmi_mutex_wait(m.hdcpSemaphore);
                if (m.hdcpEnabled) hdcp_start_authentication();
                hdmi_mutex_signal(m.hdcpSemaphore);
                // Counted once the recovery's new authentication has begun.
                if (recovered) m.recoveries.fetch_add(1);
            }
        } else if (s == HDCP_STATE_ENCRYPTED) {
            if (m.hdcpState != HDCP_STATE_ENCRYPTED) {
                hdmi_mutex_wait(m.hdcpSemaphore);
                m.hdcpState = HDCP_STATE_ENCRYPTED;
                zaz_hdmi_enable_disable_blue_background(false);
                hdmi_mutex_signal(m.hdcpSemaphore);
            }
            m.retries = 0;
        }
        m.hdcpState = s;
    }
}

}  // namespace

void hdcp_start_task() {
    HdmiModule& m = hdmi_module();
    if (m.task != nullptr) return;
    std::string* firstKeyFile = new (quolt::neverFail) std::string(quoltRootPath(ZAZ_HDCP_KEY_FILE));
    m.task = ZIDAD_ThreadCreate(hdcpTask, firstKeyFile, 1024, 1, "HDMI HDCP Task");
    if (m.task == nullptr) delete firstKeyFile;
}

void hdcp_load_keys() { loadKeysFrom(quoltRootPath(ZAZ_HDCP_KEY_FILE)); }

namespace {

void loadKeysFrom(const std::string& keyFile) {
    HdmiModule& m = hdmi_module();
    HdmiOutput* output = hdmi_output();
    HdmiOutput::HdcpSettings settings;
    output->getHdcpSettings(&settings);
    uint8_t file[ZAZ_HDCP_KEY_FILE_SIZE];
    std::memset(file, 0, sizeof file);
    bool loaded = false;
    FILE* in = std::fopen(keyFile.c_str(), "rb");
    if (in != nullptr) {
        // A file cut short gives no usable keys: the kit gets the all-zero set.
        loaded = std::fread(file, 1, sizeof file, in) == sizeof file;
        std::fclose(in);
        if (!loaded) wipe(file, sizeof file);
    }
    std::memcpy(settings.ksv, file, HdmiOutput::KSV_SIZE);
    std::memcpy(settings.keys, file + 8, sizeof settings.keys);
    output->setHdcpSettings(settings);
    wipe(file, sizeof file);
    wipe(&settings, sizeof settings);
    m.keysLoaded = loaded ? 1 : 0;
}

}  // namespace

void hdcp_start_authentication() {
    HdmiModule& m = hdmi_module();
    HdmiOutput* output = hdmi_output();
    if (m.connected) {
        HdmiOutput::HdcpSettings settings;
        output->getHdcpSettings(&settings);
        settings.successCallback = ChipCallback{hdcpCallback, output, 0};
        settings.failureCallback = ChipCallback{hdcpCallback, output, 0};
        settings.stateChangedCallback = ChipCallback{hdcpCallback, output, 0};
        output->setHdcpSettings(settings);
        wipe(&settings, sizeof settings);
        // The retry interval runs from the moment the attempt begins; set before the start so that
        // whoever sees the attempt counted also sees its time.
        m.lastStart = hdmi_now();
        if (tracing()) trace_output(&s_tracer, 4, 1, 0, trace_string("start on %s, retries %u\n", threadName(), unsigned(m.retries)));
        if (output->startHdcpAuthentication() == CHIP_OK) return;
    }
    hdmiVideoVisble();
    output->disableHdcpAuthentication();
    m.lastDisable = hdmi_now();
    m.lastStart = hdmi_now();
}

int hdcp_switch_locked(bool on) {
    HdmiModule& m = hdmi_module();
    HdmiOutput* output = hdmi_output();
    if (on) {
        if (m.hdcpEnabled && m.hdcpState == HDCP_STATE_ENCRYPTED) return HDCP_STATE_ENCRYPTED;
        m.hdcpEnabled = 1;
        hdcp_start_authentication();
        return 0;
    }
    if (!m.hdcpEnabled && m.hdcpState != HDCP_STATE_ENCRYPTED) return HDCP_STATE_ENCRYPTED;
    m.hdcpEnabled = 0;
    if (m.hdcpState == 6) {
        hdcp_start_authentication();
        for (int i = 0; i < 10 && kitState() != HDCP_STATE_ENCRYPTED; ++i) hdmi_settle(100);
    }
    HdmiOutput::HdcpSettings settings;
    output->getHdcpSettings(&settings);
    settings.successCallback = settings.failureCallback = settings.stateChangedCallback = ChipCallback{nullptr, nullptr, 0};
    output->setHdcpSettings(settings);
    wipe(&settings, sizeof settings);
    if (kitState() != HDCP_STATE_ENCRYPTED) {
        if (tracing()) trace_output(&s_tracer, 4, 1, 0, trace_string("start on %s to switch off\n", threadName()));
        output->startHdcpAuthentication();
    }
    output->disableHdcpAuthentication();
    m.hdcpState = kitState();
    m.lastDisable = hdmi_now();
    zaz_hdmi_enable_disable_blue_background(m.hdcpRequested != 0);
    return 0;
}

int hdcp_switch(bool on) {
    HdmiModule& m = hdmi_module();
    if (m.hdcpSemaphore == nullptr) return 0;
    hdmi_mutex_wait(m.hdcpSemaphore);
    int result = hdcp_switch_locked(on);
    hdmi_mutex_signal(m.hdcpSemaphore);
    return result;
}

int ZAZ_HDMIHDCPEnableDisable(int on) {
    HdmiModule& m = hdmi_module();
    if (m.hdcpSemaphore == nullptr) return 0;
    hdmi_mutex_wait(m.hdcpSemaphore);
    m.hdcpRequested = on != 0 ? 1 : 0;
    hdcp_switch_locked(on != 0);
    hdmi_mutex_signal(m.hdcpSemaphore);
    return 0;
}

void zaz_hdmi_enable_disable_blue_background(bool on) {
    HdmiModule& m = hdmi_module();
    m.blueBackground = on;
    hdmiVideoVisble();
    hdmiSetVolume();
    setBackground(on ? BLUE : 0);
}
