// The Ogg Vorbis decoder from Debian's libstb-dev. Its header carries the implementation as well, and
// this is the one file that compiles it; the others include it with STB_VORBIS_HEADER_ONLY.
#include <stb/stb_vorbis.h>
