// SolvaneMHEGProfile: the middleware's numbering of the MHEG engine's profiles (0 to 6), as the
// control API names them; the MHEG client maps them to the engine's own numbers and refuses any
// other value.
#ifndef SLX_SOLVANEMHEGPROFILE_H
#define SLX_SOLVANEMHEGPROFILE_H

enum SolvaneMHEGProfile : int {};

#endif
