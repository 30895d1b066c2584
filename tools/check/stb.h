// The picture decoders and the scaler the converter uses, from the system's
// copy of the stb libraries (stb_image, stb_image_resize): PNG, JPEG and GIF
// only, decoded from memory. The checker has one thread, so the decoder's
// last error needs no thread-local storage (whose support code on Windows
// comes with the exception runtime).
#pragma once

#define STBI_NO_THREAD_LOCALS
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>
#include <stb_image_resize.h>
