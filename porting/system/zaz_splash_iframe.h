// The built-in picture shown behind data-only services (an MPEG-2 video elementary stream of one
// intra picture of 720 x 576, from its sequence header to its sequence end code).
#ifndef PORTING_SYSTEM_ZAZ_SPLASH_IFRAME_H
#define PORTING_SYSTEM_ZAZ_SPLASH_IFRAME_H

extern const unsigned char zaz_splash_iframe[];
extern const unsigned zaz_splash_iframe_size;

#endif
