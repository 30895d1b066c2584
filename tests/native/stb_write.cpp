// The PNG and JPEG encoder the converter's tests make their pictures with,
// from the system's stb headers, compiled once here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
