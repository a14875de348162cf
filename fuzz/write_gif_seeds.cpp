// Writes the seed GIFs of fuzz_gif_load into a folder:
//   build/fuzz/bin/write_gif_seeds fuzz/seeds/fuzz_gif_load

#include "anigif/test_support/test_gif_writer.h"
#include "fuzz/seed_files.h"

using anigif::test::GifWriter;
using fuzzing::noise;

int main(int argc, char** argv)
{
    // Without exactly one folder argument the usage is printed and the program exits with 2,
    // writing nothing.
    const auto folder = fuzzing::seedFolder(argc, argv, "write_gif_seeds");
    if (!folder)
        return 2;
    const std::filesystem::path& dir = *folder;
    using anigif::test::imageData;

    GifWriter popup;
    popup.header(16, 16, 0xF3).table(16).loops(0).graphicControl(1, 5, 15).image(0, 0, 16, 16);
    // The second frame is built by hand: noise(42, 4) gives one index per pixel of its 6 by 7
    // area, each below the 4 colours of its local table, encoded at minimum code size 2.
    popup.graphicControl(3, 5).descriptor(4, 5, 6, 7, 0x81).table(4).raw(imageData(noise(42, 4), 2)).trailer();
    fuzzing::saveSeed(dir, "popup.gif", popup.bytes());

    GifWriter interlaced;
    interlaced.header(9, 11, 0x82, "GIF87a")
        .table(8)
        .descriptor(0, 0, 9, 11, 0x40)
        .raw(imageData(noise(99, 8), 3))
        .trailer();
    fuzzing::saveSeed(dir, "interlaced.gif", interlaced.bytes());

    GifWriter locals;
    locals.header(8, 8).descriptor(0, 0, 8, 8, 0x80).table(2).raw(imageData(noise(64, 2), 2));
    // The same rule holds for the 3 by 3 frame: its 9 indices range over all 256 local colours and
    // so need code size 8.
    locals.descriptor(2, 2, 3, 3, 0x87).table(256).raw(imageData(noise(9, 256), 8)).comment("x").trailer();
    fuzzing::saveSeed(dir, "local-tables.gif", locals.bytes());

    GifWriter fullTable;
    fullTable.header(80, 80, 0x87).table(256).descriptor(0, 0, 80, 80);
    fullTable.raw(imageData(noise(6400, 256), 8, {.fullTable = anigif::FullTable::Keep})).trailer();
    fuzzing::saveSeed(dir, "full-table.gif", fullTable.bytes());

    GifWriter cut;
    // The third frame's data is only four raw bytes and no trailer follows, so reading ends
    // partway into frame three.
    cut.header(4, 4, 0x80).table(2).image(0, 0, 4, 4).image(1, 1, 2, 2).descriptor(0, 0, 4, 4).raw({2, 10, 0x8C, 1});
    fuzzing::saveSeed(dir, "cut-in-third-frame.gif", cut.bytes());
    return 0;
}
