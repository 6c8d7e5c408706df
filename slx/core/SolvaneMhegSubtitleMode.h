// SolvaneMhegSubtitleMode: how subtitles and an MHEG application share the screen, as the control
// API keeps it for the CA publisher's listeners (1 until a client chooses).
#ifndef SLX_SOLVANEMHEGSUBTITLEMODE_H
#define SLX_SOLVANEMHEGSUBTITLEMODE_H

enum SolvaneMhegSubtitleMode : int {};

#endif
