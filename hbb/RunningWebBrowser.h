// The web browser of the running receiver, for the console (null while none runs).
#ifndef HBB_RUNNINGWEBBROWSER_H
#define HBB_RUNNINGWEBBROWSER_H

class AnyWebBrowser;

void setRunningWebBrowser(AnyWebBrowser* browser);
AnyWebBrowser* runningWebBrowser();

#endif
