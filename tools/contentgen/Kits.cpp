/*
 * Maps a kit's exact name to its constant, and fails for any other word.
 */
#include "tools/contentgen/Kits.h"

const Kit& FindKit(const SourceLine& line, const std::string& name)
{
    if (name == kTablaKit.name)
        return kTablaKit;
    if (name == kPakhawajKit.name)
        return kPakhawajKit;
    line.Fail("unknown kit \"" + name + "\" (tabla or pakhawaj)");
}
