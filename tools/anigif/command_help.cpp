/*
 * Maps each command's name to its help text in a fixed table, searched one entry at a time. An
 * unknown name gives an empty view, and isHelpWord names the two words that ask for help.
 */
#include "tools/anigif/command_help.h"

namespace vexmoro {
namespace {

// Layout the manual page renderer reads: a line at the margin is a paragraph,
// an item is indented two spaces with its text after a run of spaces, and a
// deeper indent continues the item above.
struct CommandText {
    // Matched exactly against the command word, so it must equal the name in the tool's command
    // table.
    std::string_view name;
    // Ends with a newline and is printed as is after the usage line. Item lines follow the layout
    // above: option names are indented two spaces and their explanations sit in a column,
    // continued by deeper indents.
    std::string_view text;
};

// Every command in the tool's table has an entry here, view included. One without an entry would
// print only its usage line, since writing an empty view writes nothing.
constexpr CommandText kHelp[] = {
    {"info", "Prints, as JSON, what the GIF control reads from a GIF: the logical screen, every frame\n"
             "(place, size, delay, disposal, transparency, colour table), the colour tables, the loop\n"
             "count and the extent. A GIF of more than 32,764 frames loads its first 32,764; the\n"
             "others are counted in \"framesDropped\".\n"},
    {"strip", "Writes the frame strip as a binary PGM: every frame's colour indices side by side, as\n"
              "the control decodes them.\n"},
    {"render", "Draws every frame as the control paints it into OUTDIR (made when missing), as\n"
               "frame-001.png, frame-002.png and so on.\n"
               "  --client WxH        the control's client area in pixels (default: the GIF's extent)\n"
               "  --stretch N         the control's Stretch mode (default 1): 0 as large as the GIF at\n"
               "                      most, 1 fitted keeping proportions, 2 filling the client area,\n"
               "                      3 shrunk to fit only, 4 the control sized to the GIF\n"
               "  --mirror N          the Mirrored property: 0 none, 1 left to right, 2 top to bottom,\n"
               "                      3 both\n"
               "  --offset X Y        the OffsetX and OffsetY properties, in pixels\n"
               "  --solid 0xBBGGRR    draw over this solid background colour (SolidBkgColor)\n"
               "  --background 0xRRGGBB\n"
               "                      the colour of the control's container behind the GIF (default\n"
               "                      white)\n"
               "  --format png|ppm    the file format of the frames (default png)\n"},
    {"export", "Writes frame K (from 1) re-encoded as the one-frame GIF that reading the control's\n"
               "AnimatedGIF property gives.\n"},
    {"pack", "Loads the GIF as a control being designed does and writes the control's saved\n"
             "settings to OUT.\n"},
    {"unpack", "Prints the saved settings of a control written by pack, the GIF as its size.\n"},
    {"play", "Plays the GIF on a virtual clock, printed at once, one line per event:\n"
             "\"<ms> FrameChanged <frame> <viaTimer>\" or \"<ms> LoopsEnded\". An http(s):// or file:\n"
             "address is read for real through the control's remote load, which prints\n"
             "\"RemoteLoadComplete <width> <height>\" (twips) or \"RemoteLoadFailure\" first.\n"
             "Downloads stop at 64 MiB, when the headers take more than 5 s, after 30 s without\n"
             "data, or after 5 redirects; a compressed body (Content-Encoding) is refused.\n"
             "  --seconds S           how long to play, fractions allowed (default 10, at most 86400)\n"
             "  --min-delay N         the MinFrameDelay property: the shortest frame, in ms\n"
             "                        (default 50)\n"
             "  --stepped-delay N     the SteppedDelay property: every frame this long, in ms\n"
             "                        (0: the GIF's delays)\n"
             "  --delay-animation N   the DelayAnimation property, 0 to 3 (default 1)\n"},
    {"view", "Opens a window that plays the GIF in the control's Qt widget; it needs a display.\n"
             "An address is read in the background and the status line tells how the read went.\n"
             "A file that does not load opens the window with the reason, which goes to standard\n"
             "error too; the exit status (3) follows when the window is closed.\n"
             "Keys: P play, Space pause, N step, R restart, S stop, 0 to 4 Stretch, Ctrl+0 to 3\n"
             "Mirrored, Q quit.\n"},
};

} // namespace

// Whole names are compared, so a prefix such as "ren" finds nothing and gives an empty view.
std::string_view commandHelp(std::string_view command)
{
    // Structured bindings name the pair's two members; the first match returns, and the names in
    // the table are all distinct.
    for (const auto& [name, help] : kHelp) {
        if (name == command)
            return help;
    }
    // An empty view has size zero, which fwrite treats as nothing to write.
    return {};
}

// runAnigif checks every word this way, not just the first, so help can follow a command's other
// arguments.
bool isHelpWord(std::string_view word)
{
    // Only these two exact words count; -help or --HELP are treated as ordinary words.
    return word == "--help" || word == "-h";
}

} // namespace vexmoro
