// The stb functions the game uses (font rasterising, PNG writing), built
// for the web as Debian's libstb provides them on the desktop.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
