// DecoderSet: which set of video and audio decoders a presentation uses. A service on set 2 is
// tuned and supervised without video or audio. This receiver never enables the second set.
#ifndef SLX_DECODERSET_H
#define SLX_DECODERSET_H

enum DecoderSet : int { DECODER_SET_MAIN = 0, DECODER_SET_SECOND = 1, DECODER_SET_NONE = 2 };

#endif
