// The peer of `anigif strip FILE /dev/null` as a whole program: giflib opens
// the file and decodes every frame into memory (DGifSlurp), and nothing is
// written. bench/whole-programs times the two side by side.

#include <gif_lib.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: bench_giflib_load FILE.gif\n", stderr);
        return 2;
    }
    int error = 0;
    GifFileType* gif = DGifOpenFileName(argv[1], &error);
    if (!gif) {
        std::fprintf(stderr, "bench_giflib_load: %s: %s\n", argv[1], GifErrorString(error));
        return 3;
    }
    const bool decoded = DGifSlurp(gif) == GIF_OK;
    DGifCloseFile(gif, &error);
    return decoded ? 0 : 3;
}
