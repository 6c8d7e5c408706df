// DemoAppConsole: the menu application's console command "NAVIGATE <code>", which posts a
// navigation message of the code to the application's UI thread, as a screen asks for one (the
// navigator opens the screen of the code, or traces a code without one). Made once the
// application's screens are up, ended before they go: a command typed after that is answered
// "NAVIGATE: no application" and changes nothing.
//
// Made and ended on the UI thread; the command runs on the console's thread.
#ifndef APP_DEMOAPPCONSOLE_H
#define APP_DEMOAPPCONSOLE_H

class UIFramework;

class DemoAppConsole {
public:
    explicit DemoAppConsole(UIFramework& framework);
    ~DemoAppConsole();

private:
    DemoAppConsole(const DemoAppConsole&) = delete;
    DemoAppConsole& operator=(const DemoAppConsole&) = delete;
};

#endif
