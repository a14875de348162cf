// Writes the seed settings files of fuzz_settings_load into a folder:
//   build/fuzz/bin/write_settings_seeds fuzz/seeds/fuzz_settings_load

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "anigif/test_support/test_gif_writer.h"
#include "fuzz/seed_files.h"
#include "platform/settings/property_bag_file.h"

namespace {

using anigif::test::GifWriter;

void save(const std::filesystem::path& dir, const char* name, const anigif::PropertyBag& bag)
{
    // The bag's file bytes are written as they are, viewed as unsigned bytes without a copy.
    const QByteArray bytes = platform::serializePropertyBag(bag);
    fuzzing::saveSeed(
        dir, name,
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
}

// Lets the control itself pack a GIF and two settings into a bag, so the seed holds exactly what
// WriteProperties writes; the host is in design mode with a 0 by 0 client.
anigif::PropertyBag packed(const anigif::test::Bytes& gif, int stretch, int mirror)
{
    anigif::MemoryHost host(anigif::HostMode::Design, {0, 0}, anigif::kWhite);
    anigif::ucAniGIF control(host);
    host.attach(&control);
    control.setStretch(stretch);
    control.setMirrored(mirror);
    // One count covering the whole buffer makes the array load read it as a single GIF; for the
    // empty seed that count is 0.
    const std::size_t counts[] = {gif.size()};
    control.LoadAnimatedGIF_Array({counts, gif});
    anigif::PropertyBag bag;
    control.WriteProperties(bag);
    return bag;
}

} // namespace

int main(int argc, char** argv)
{
    const auto folder = fuzzing::seedFolder(argc, argv, "write_settings_seeds");
    if (!folder)
        return 2;
    const std::filesystem::path& dir = *folder;

    GifWriter two;
    two.header(6, 5, 0xF1).table(4).loops(3).graphicControl(1, 5, 2).image(0, 0, 6, 5);
    two.graphicControl(2, 5).image(1, 1, 3, 2).trailer();
    save(dir, "two-frames.vxbg", packed(two.bytes(), 1, 0));
    // In the widget's enums, stretch 4 is Natural and mirror 3 is MirrorBoth.
    save(dir, "stretched-mirrored.vxbg", packed(two.bytes(), 4, 3));
    save(dir, "empty-control.vxbg", packed({}, 1, 0));

    // Every value type the file knows, under the control's own keys.
    anigif::PropertyBag every;
    every.WriteProperty("GIF", std::vector<std::uint8_t>(two.bytes().begin(), two.bytes().end()));
    every.WriteProperty("Delay", std::int16_t{20});
    every.WriteProperty("Stretch", std::int32_t{3});
    every.WriteProperty("MouseIcon", anigif::Picture{{'B', 'M', 0, 0}});
    every.WriteProperty("Enabled", false);
    // The unsigned constant converted to int32 keeps its bit pattern, so the stored value is
    // negative.
    every.WriteProperty("BkgFill", std::int32_t(0x80000005u));
    every.WriteProperty("BkgUsed", true);
    // An empty PropertyValue, so the seed also carries an entry with no value.
    every.WriteProperty("Nothing", anigif::PropertyValue{});
    save(dir, "every-type.vxbg", every);
    return 0;
}
