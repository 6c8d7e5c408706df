// The MHEG host functions of guidance prompts and of the viewer's preferences: the prompt goes to
// the control task's guidance listeners and waits for the answer, at most
// DIRU_GuidanceWaitMs() (120 s; a prompt nobody answers counts as not accepted, and an answer
// after that is dropped; a cancel ends the wait at once); the audio-description, subtitle and PIN settings come from the MHEG
// client. Without a set-top or client each answers as its line says.
#ifndef IVRA_DIRU_DIRUGUIDANCE_H
#define IVRA_DIRU_DIRUGUIDANCE_H

#include <mutex>

class GuidanceHandler;

// Cancels one prompt from another thread: cancel() before or during the prompt ends it at once,
// not accepted.
class DiruGuidanceCancel {
public:
    void cancel();

private:
    friend bool DIRU_PromptForGuidance(const char*, unsigned*, int*, DiruGuidanceCancel*);
    std::mutex m_lock;  // guards both below
    GuidanceHandler* m_waiting = nullptr;
    bool m_cancelled = false;
};

// True when at least one listener took the prompt and answered in time (and it was not
// cancelled); accepted and redraw are written in every case (redraw always 0 here).
bool DIRU_PromptForGuidance(const char* text, unsigned* accepted, int* redraw, DiruGuidanceCancel* cancel = nullptr);
unsigned DIRU_GuidanceWaitMs();
// Tests: another wait (0 restores 120 s).
void DIRU_SetGuidanceWaitMsForTest(unsigned milliseconds);
// 1 when on, 0 when off or without client.
int DIRU_IsAudioDescriptionEnabled();
int DIRU_AreSubtitlesEnabled();
// -1 without client or PIN mechanism; otherwise 1 when PIN protection is on, 0 when off.
int DIRU_GetPinStatus();

#endif
