#include "platform/window/ScreenWindow.h"

#include "platform/chip/AvDecoder.h"
#include "platform/chip/AudioSink.h"
#include "platform/chip/DisplayScreen.h"
#include "platform/chip/IrInput.h"
#include "platform/window/SdlAudioSink.h"
#include "utilities/ZidadThread.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const unsigned kFrameIntervalMs = 40;

// The commands of the PC remote "QUOLT_RC5" (profile/pc/hwprofile.txt, "RemoteControl").
const std::vector<ScreenWindow::Key> kKeys = {
    {SDLK_UP, 80, "up"},
    {SDLK_DOWN, 81, "down"},
    {SDLK_LEFT, 85, "left"},
    {SDLK_RIGHT, 86, "right"},
    {SDLK_RETURN, 87, "OK"},
    {SDLK_KP_ENTER, 87, "OK"},
    {SDLK_BACKSPACE, 83, "exit (back)"},
    {SDLK_ESCAPE, 83, "exit (back)"},
    {SDLK_0, 0, "0"}, {SDLK_1, 1, "1"}, {SDLK_2, 2, "2"}, {SDLK_3, 3, "3"}, {SDLK_4, 4, "4"},
    {SDLK_5, 5, "5"}, {SDLK_6, 6, "6"}, {SDLK_7, 7, "7"}, {SDLK_8, 8, "8"}, {SDLK_9, 9, "9"},
    {SDLK_KP_0, 0, "0"}, {SDLK_KP_1, 1, "1"}, {SDLK_KP_2, 2, "2"}, {SDLK_KP_3, 3, "3"}, {SDLK_KP_4, 4, "4"},
    {SDLK_KP_5, 5, "5"}, {SDLK_KP_6, 6, "6"}, {SDLK_KP_7, 7, "7"}, {SDLK_KP_8, 8, "8"}, {SDLK_KP_9, 9, "9"},
    {SDLK_F1, 107, "red"},
    {SDLK_F2, 108, "green"},
    {SDLK_F3, 109, "yellow"},
    {SDLK_F4, 110, "blue"},
    {SDLK_PAGEUP, 32, "programme up"},
    {SDLK_PAGEDOWN, 33, "programme down"},
    {SDLK_PLUS, 16, "volume up"},
    {SDLK_EQUALS, 16, "volume up"},  // "+" without the shift key
    {SDLK_KP_PLUS, 16, "volume up"},
    {SDLK_MINUS, 17, "volume down"},
    {SDLK_KP_MINUS, 17, "volume down"},
    {SDLK_m, 82, "menu"},
    {SDLK_g, 47, "guide"},
    {SDLK_i, 15, "info"},
    {SDLK_t, 60, "text"},
    {SDLK_s, 78, "subtitles"},
    {SDLK_p, 12, "power"},
    {SDLK_w, 57, "portal"},
};

// A picture asked for by "window_png": answered by the window's thread with the next frame.
struct PictureRequest {
    std::string windowPath;
    std::string screenPath;  // empty: only the window's pixels
    bool done = false;
    bool saved = false;
};

class Window : private ZidadThreadTarget {
public:
    explicit Window(ScreenWindow::Composer composer) : m_composer(std::move(composer)) {}

    // Starts the thread and waits until it has opened the window (or failed to).
    bool start() {
        if (!m_thread.initialise(this, 1 << 20, 5, "screen window")) return false;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_state != STARTING; });
        return m_state == RUNNING;
    }

    // Waits (at most 30 s) until the window's thread has drawn the next frame and saved it.
    bool savePicture(const std::string& windowPath, const std::string& screenPath) {
        // Shared with the window's thread, which may answer after the wait has given up.
        auto request = std::make_shared<PictureRequest>();
        request->windowPath = windowPath;
        request->screenPath = screenPath;
        SDL_Event event;
        SDL_zero(event);
        event.type = m_requestEvent;
        event.user.data1 = new std::shared_ptr<PictureRequest>(request);
        if (SDL_PushEvent(&event) != 1) {
            delete static_cast<std::shared_ptr<PictureRequest>*>(event.user.data1);
            return false;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&request] { return request->done; }) && request->saved;
    }

private:
    enum State { STARTING, RUNNING, FAILED };

    void threadMain() override {
        bool opened = openWindow();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_state = opened ? RUNNING : FAILED;
        }
        m_changed.notify_all();
        if (!opened) return;
        Uint32 nextFrame = SDL_GetTicks();
        for (;;) {
            Uint32 now = SDL_GetTicks();
            int wait = SDL_TICKS_PASSED(now, nextFrame) ? 0 : static_cast<int>(nextFrame - now);
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, wait)) {
                handle(event);
                while (SDL_PollEvent(&event)) handle(event);
            }
            if (SDL_TICKS_PASSED(SDL_GetTicks(), nextFrame)) {
                drawFrame(nullptr);
                nextFrame = SDL_GetTicks() + kFrameIntervalMs;
            }
        }
    }

    bool openWindow() {
        // The receiver handles its signals itself.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            ZIDAD_DebugPrintf("window: SDL cannot start its video: %s\n", SDL_GetError());
            return false;
        }
        int width = 1280, height = 720;
        const char* size = getenv("QUOLT_WINDOW_SIZE");
        if (size != nullptr && *size != '\0' &&
            (sscanf(size, "%dx%d", &width, &height) != 2 || width < 64 || height < 36 || width > 7680 || height > 4320)) {
            ZIDAD_DebugPrintf("QUOLT_WINDOW_SIZE must be <width>x<height>: %s; 1280x720 is taken\n", size);
            width = 1280;
            height = 720;
        }
        m_window = SDL_CreateWindow("Quolt receiver", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                    SDL_WINDOW_RESIZABLE);
        // Without a display (the offscreen and dummy drivers of the tests) SDL's software renderer
        // draws on the CPU directly, rather than through a software OpenGL's threads.
        const char* driver = SDL_GetCurrentVideoDriver();
        bool headless = driver != nullptr && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
        if (m_window != nullptr) m_renderer = SDL_CreateRenderer(m_window, -1, headless ? SDL_RENDERER_SOFTWARE : 0);
        if (m_window != nullptr && m_renderer == nullptr) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        m_requestEvent = SDL_RegisterEvents(1);
        if (m_window == nullptr || m_renderer == nullptr || m_requestEvent == static_cast<Uint32>(-1)) {
            ZIDAD_DebugPrintf("window: SDL cannot open the window: %s\n", SDL_GetError());
            return false;
        }
        // The sound: without an audio device the window still shows the picture.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            setChipAudioSink(std::make_shared<SdlAudioSink>());
        } else {
            ZIDAD_DebugPrintf("window: no sound, SDL cannot start its audio: %s\n", SDL_GetError());
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(m_renderer, &info);
        ZIDAD_DebugPrintf("window: open, %d x %d, video driver %s, renderer %s, audio driver %s\n", width, height,
                          SDL_GetCurrentVideoDriver(), info.name,
                          SDL_GetCurrentAudioDriver() != nullptr ? SDL_GetCurrentAudioDriver() : "none");
        return true;
    }

    void handle(const SDL_Event& event) {
        unsigned command = 0;
        switch (event.type) {
        case SDL_KEYDOWN:
            // The remote repeats a held key itself; the keyboard's own repeats are not its.
            if (event.key.repeat != 0 || !ScreenWindow::commandOf(event.key.keysym.sym, &command)) return;
            m_heldKey = event.key.keysym.sym;
            IrInput::instance().startHold(command);
            return;
        case SDL_KEYUP:
            if (event.key.keysym.sym != m_heldKey) return;
            m_heldKey = SDLK_UNKNOWN;
            IrInput::instance().endHold();
            return;
        case SDL_WINDOWEVENT:
            // Uncovered or resized: the picture is drawn again.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m_exposed = true;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_heldKey != SDLK_UNKNOWN) {
                m_heldKey = SDLK_UNKNOWN;
                IrInput::instance().endHold();
            }
            return;
        case SDL_QUIT:
            ZIDAD_DebugPrintf("window: closed, the receiver ends\n");
            setChipAudioSink(nullptr);
            _exit(0);
        default:
            if (event.type == m_requestEvent) {
                std::unique_ptr<std::shared_ptr<PictureRequest>> request(static_cast<std::shared_ptr<PictureRequest>*>(event.user.data1));
                bool saved = drawFrame(request->get());
                std::lock_guard<std::mutex> lock(m_mutex);
                (*request)->saved = saved;
                (*request)->done = true;
                m_changed.notify_all();
            }
            return;
        }
    }

    // Composes display 0 and draws it scaled to the window; with a request, the window's pixels
    // (read back before they are shown) and the composed picture are saved as it asks.
    bool drawFrame(PictureRequest* request) {
        if (!m_composer(m_screen)) return false;
        const int width = static_cast<int>(m_screen.width()), height = static_cast<int>(m_screen.height());
        // A picture as the last one drawn is not drawn again (a still menu costs no drawing).
        const size_t bytes = static_cast<size_t>(width) * height * 4;
        if (request == nullptr && m_texture != nullptr && width == m_textureWidth && height == m_textureHeight &&
            m_lastFrame.size() == bytes && std::memcmp(m_lastFrame.data(), m_screen.pixels(), bytes) == 0 && !m_exposed)
            return true;
        m_lastFrame.assign(reinterpret_cast<const uint8_t*>(m_screen.pixels()), reinterpret_cast<const uint8_t*>(m_screen.pixels()) + bytes);
        m_exposed = false;
        if (m_texture == nullptr || width != m_textureWidth || height != m_textureHeight) {
            if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
            m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
            if (m_texture == nullptr) return false;
            m_textureWidth = width;
            m_textureHeight = height;
            // Scaled to the window, its aspect kept (black bars where the window's differs).
            SDL_RenderSetLogicalSize(m_renderer, width, height);
        }
        SDL_UpdateTexture(m_texture, nullptr, m_screen.pixels(), width * 4);
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        bool saved = request == nullptr;
        if (request != nullptr) {
            int outputWidth = 0, outputHeight = 0;
            SDL_GetRendererOutputSize(m_renderer, &outputWidth, &outputHeight);
            std::unique_ptr<uint32_t[]> pixels(new uint32_t[static_cast<size_t>(outputWidth) * outputHeight]);
            // The whole output, whatever the logical size's viewport.
            SDL_Rect viewport;
            SDL_RenderGetViewport(m_renderer, &viewport);
            SDL_RenderSetLogicalSize(m_renderer, 0, 0);
            SDL_RenderSetViewport(m_renderer, nullptr);
            saved = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.get(), outputWidth * 4) == 0 &&
                    DisplayScreen::writePng(request->windowPath, pixels.get(), static_cast<unsigned>(outputWidth),
                                            static_cast<unsigned>(outputHeight)) &&
                    (request->screenPath.empty() || m_screen.writePng(request->screenPath));
            SDL_RenderSetLogicalSize(m_renderer, width, height);
        }
        SDL_RenderPresent(m_renderer);
        return saved;
    }

    ScreenWindow::Composer m_composer;
    ZidadThread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = STARTING;
    // The window's thread alone uses these.
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    Uint32 m_requestEvent = 0;
    SDL_Keycode m_heldKey = SDLK_UNKNOWN;
    DisplayScreen m_screen;
    std::vector<uint8_t> m_lastFrame;  // the picture drawn last
    bool m_exposed = false;
};

// Never destroyed: its thread runs until the process ends.
Window* g_window = nullptr;

// An absolute path lands in the root folder, as the receiver's paths do.
std::string pathOf(const char* text) { return text[0] == '/' ? quoltRootPath(text) : std::string(text); }

// "window_key <SDL key name> [hold ms]": the key pressed on the window, and let go after the hold.
void windowKeyCommand(void* argument) {
    const char* text = static_cast<const char*>(argument);
    char name[32] = "";
    unsigned holdMs = 0;
    if (text == nullptr || sscanf(text, "%31s %u", name, &holdMs) < 1 || holdMs > 60000) {
        ZIDAD_DebugPrintf("usage: window_key <SDL key name, e.g. PageUp or M> [hold ms]\n");
        return;
    }
    SDL_Keycode key = SDL_GetKeyFromName(name);
    if (key == SDLK_UNKNOWN) {
        ZIDAD_DebugPrintf("window: no key is named %s\n", name);
        return;
    }
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
    if (holdMs > 0) ZIDAD_Sleep(holdMs);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    unsigned command = 0;
    if (ScreenWindow::commandOf(key, &command)) {
        ZIDAD_DebugPrintf("window: key %s, remote command %u\n", name, command);
    } else {
        ZIDAD_DebugPrintf("window: key %s stands for no key of the remote\n", name);
    }
}

// "window_png <file> [display file]": the window's next frame as PNG files.
void windowPngCommand(void* argument) {
    const char* text = static_cast<const char*>(argument);
    char first[512] = "", second[512] = "";
    if (text == nullptr || sscanf(text, "%511s %511s", first, second) < 1) {
        ZIDAD_DebugPrintf("usage: window_png <file> [display file]\n");
        return;
    }
    std::string window = pathOf(first), screen = second[0] != '\0' ? pathOf(second) : std::string();
    if (g_window->savePicture(window, screen)) {
        ZIDAD_DebugPrintf("window: saved as %s%s%s\n", window.c_str(), screen.empty() ? "" : ", display 0 as ", screen.c_str());
    } else {
        ZIDAD_DebugPrintf("window: could not be saved as %s\n", window.c_str());
    }
}

}  // namespace

bool ScreenWindow::open(Composer composer) {
    if (g_window != nullptr) return false;
    Window* window = new Window(std::move(composer));
    if (!window->start()) return false;  // its thread has ended: kept, never used
    g_window = window;
    // A viewer watches every picture: the chip decodes them all while the window is open.
    setChipVideoDecoding(CHIP_DECODE_FULL);
    ZIDAD_RegisterCommand("window_key", "Press a key on the window: <SDL key name> [hold ms]", windowKeyCommand,
                          ZIDAD_DEBUG_PARAM_STRING);
    ZIDAD_RegisterCommand("window_png", "Save the window's pixels as a PNG: <file> [display 0's file]", windowPngCommand,
                          ZIDAD_DEBUG_PARAM_STRING);
    return true;
}

bool ScreenWindow::isOpen() { return g_window != nullptr; }

const std::vector<ScreenWindow::Key>& ScreenWindow::keys() { return kKeys; }

bool ScreenWindow::commandOf(int sdlKey, unsigned* command) {
    for (const Key& key : kKeys) {
        if (key.sdlKey == sdlKey) {
            *command = key.command;
            return true;
        }
    }
    return false;
}
