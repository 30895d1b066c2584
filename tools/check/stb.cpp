// The one place the stb decoders and scaler are compiled.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include "tools/check/stb.h"
