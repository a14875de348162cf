// Plays FILE for a second on the memory host's clock and prints the frame
// count and the frame shown then.
#include <anigif/uc_ani_gif.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    anigif::MemoryHost host(anigif::HostMode::Run, {64, 64}, anigif::kWhite);
    anigif::ucAniGIF control(host);
    host.attach(&control);
    if (!control.LoadAnimatedGIF_File(argv[1]))
        return 3;
    host.advance(1000);
    std::printf("%d %d\n", control.FrameCount(), control.CurrentFrame());
    return 0;
}
