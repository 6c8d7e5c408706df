// The engine's OIPF objects for HbbTV pages: a page's <object type="video/broadcast"> becomes one
// video/broadcast back end of the program (VozedFactory, Vozed.h), whose methods, properties and
// events the page script of this add-on gives the element (bindToCurrentChannel, setChannel,
// nextChannel, prevChannel, stop, release, setFullScreen, the video window from the element's
// place in the page's 1280x720 pixels, playState, currentChannel, programmes, the channel list,
// stream event listeners; onPlayStateChange, onChannelChangeSucceeded, onChannelChangeError,
// onProgrammesChanged). An <object> of the media types video/mp4, video/mpeg, video/mpeg4 or
// video/H264 becomes an A/V control object over a media back end of type 1 (data, play(speed)
// with 0 pausing, stop, seek, playState, playPosition, playTime, speed, error, components,
// setFullScreen, the window from its place; onPlayStateChange). A page's <video> and <audio>
// (WebKit's own media playback is off) get the media element's methods, properties and events
// over a media back end of type 0, asked for at the element's first load: src and <source>
// children, load, play (a promise), pause, currentTime (a seek), duration, paused, ended,
// seeking, readyState, networkState, error, loop, autoplay, playbackRate, volume, muted,
// buffered, seekable, canPlayType; the events loadstart, durationchange, loadedmetadata,
// loadeddata, canplay, canplaythrough, play, playing, waiting, timeupdate, seeking, seeked, pause,
// ended, error, emptied, ratechange and volumechange. Channels, programmes and stream events go through the OIPF natives
// (OipfNatives.h), which the program defines. Before a page gets a video/broadcast object the
// program's native_SecurityAllowAccess is asked with the window's origin: a page it refuses gets
// an element without the object's methods.
//
// Engine thread only (see DavedEngine.h). The back ends' events reach their client on the
// program's command thread, which is the engine's thread.
#ifndef PLATFORM_BROWSER_MEDIA_OIPFOBJECTS_H
#define PLATFORM_BROWSER_MEDIA_OIPFOBJECTS_H

#include "platform/browser/engine/DavedEngine.h"

extern "C" {
// Adds the page script and the page calls ("oipf."); -1 without engine or when added already.
int daved_oipf_init(GOGI_Daved* engine);
// Drops every object (their back ends given back) and the page calls.
int daved_oipf_shutdown();
// The video/broadcast objects alive now (for the tests).
int daved_oipf_object_count();
// The A/V control objects and the media elements with a back end alive now (for the tests).
int daved_oipf_av_object_count();
}

#endif
