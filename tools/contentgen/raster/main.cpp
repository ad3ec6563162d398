// svgraster: renders an instrument picture drawn in SVG to PNG files of given sizes.
//
//   svgraster PICTURE.svg OUT.png SIZE [OUT.png SIZE ...]

#include "tools/contentgen/raster/SvgRenderer.h"

#include <QFile>

#include <iostream>

int main(int argc, char** argv)
{
    // Program name, picture and pairs of output and size always make an even count: 4 for one
    // pair, 6 for two.
    if (argc < 4 || argc % 2 != 0) {
        std::cerr << "usage: svgraster PICTURE.svg OUT.png SIZE [OUT.png SIZE ...]\n";
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::cerr << "svgraster: " << argv[1] << ": cannot be read\n";
        return 1;
    }
    const QByteArray svg = file.readAll();
    try {
        // Every size is drawn afresh from the same bytes, not scaled from another image. A failing
        // pair ends the run, but files of earlier pairs stay written.
        for (int i = 2; i + 1 < argc; i += 2) {
            // Text that is no number makes std::stoi throw, which the handler below reports.
            const int size = std::stoi(argv[i + 1]);
            if (size <= 0 || size > 1024)
                throw SvgError("a size of 1..1024 pixels");
            if (!RenderSvg(svg, size).save(QString::fromLocal8Bit(argv[i]), "PNG"))
                throw SvgError(std::string(argv[i]) + ": cannot be written");
        }
    } catch (const std::exception& error) {
        std::cerr << "svgraster: " << argv[1] << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}
