// ScreenWindow: display 0 of the simulated chip in an SDL2 window on the PC, the DAC's sound played
// through SDL (SdlAudioSink, installed as the chip's audio sink while the window is open), and the
// PC's keyboard standing in for the remote control.
//
// The window runs on its own thread "screen window": every 40 ms it composes display 0 (through the
// composer it is given, which takes the graphics as the OSD allows) and draws it scaled to the
// window, keeping its aspect. A key of the table (keys()) held down holds the remote's key at the
// chip's IR input (IrInput::startHold) until it is let go, so that its frames, their repeats and the
// key press manager behave as for the remote. Closing the window ends the receiver, as pulling the
// box's plug would.
//
// SDL chooses its video driver as usual (SDL_VIDEODRIVER): "offscreen" or "dummy" need no display,
// so that a test drives the window through its console commands, registered once it is open:
//   "window_key <SDL key name> [hold ms]"  a key pressed (and let go) on the window, as SDL events;
//   "window_png <file> [display file]"     the window's pixels as a PNG, and beside them the
//                                          picture of display 0 composed for that frame.
// QUOLT_WINDOW_SIZE="<width>x<height>" sets the window's first size (1280 x 720 by default).
#ifndef PLATFORM_WINDOW_SCREENWINDOW_H
#define PLATFORM_WINDOW_SCREENWINDOW_H

#include <functional>
#include <vector>

class DisplayScreen;

class ScreenWindow {
public:
    // Composes what display 0 shows now into the screen; false when it cannot.
    using Composer = std::function<bool(DisplayScreen&)>;

    // A key of the keyboard (an SDL key code) and the command of the PC remote it stands for.
    struct Key {
        int sdlKey;
        unsigned command;
        const char* remoteKey;
    };

    // Opens the window and starts its thread; false (and said why on the console) when SDL cannot
    // open it or it is open already.
    static bool open(Composer composer);
    static bool isOpen();

    // The keyboard's keys and the remote's keys they stand for (docs/simulated-platform.md).
    static const std::vector<Key>& keys();
    // The command a key code stands for; false for a key that stands for none.
    static bool commandOf(int sdlKey, unsigned* command);
};

#endif
