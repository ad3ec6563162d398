// contentgen: builds the bundled content from its readable sources.
//
//   contentgen SOURCES INSTRUMENTS DATA [INSTALLED-DATA DEMO-VLA]
//
// reads the sources in SOURCES (resources/content) and the instrument table INSTRUMENTS, and writes
// the content into the data folder DATA (ContentWriter.h). With the last two arguments it also writes
// to DEMO-VLA the demo accompaniment as it must read once DATA is installed at INSTALLED-DATA.

#include "interfaces/framework/DataPaths.h"
#include "interfaces/sharedtab/Instruments.h"
#include "tools/contentgen/ContentWriter.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 6) {
        std::cerr << "usage: contentgen SOURCES INSTRUMENTS DATA [INSTALLED-DATA DEMO-VLA]\n";
        return 2;
    }
    try {
        if (!LoadInstrumentsFromJson(ReadText(argv[2])))
            throw std::runtime_error(std::string(argv[2]) + ": not a valid instrument table");
        const ContentLibrary library = ContentLibrary::Load(argv[1]);
        WriteContent(library, argv[3]);
        if (argc == 6) {
            const std::vector<std::uint8_t> bytes = MakeDemoAccompaniment(library, argv[4]);
            if (!WriteFileAtomically(argv[5], std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
                throw std::runtime_error(std::string(argv[5]) + ": cannot be written");
        }
    } catch (const std::exception& error) {
        std::cerr << "contentgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
