// The picture decoders and the scaler the converter uses, from the system's
// copy of the stb libraries (stb_image, stb_image_resize): PNG, JPEG and GIF
// only, decoded from memory.
#pragma once

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>
#include <stb_image_resize.h>
