#pragma once
// A renderer for the small subset of SVG the instrument pictures are drawn in: <svg viewBox>, <g>
// with transforms, <rect>, <circle>, <ellipse>, <line>, <polyline>, <polygon>, <path> (every command
// but arcs), linear and radial gradients, and the presentation attributes fill, stroke,
// stroke-width, stroke-linecap, stroke-linejoin, fill-rule, opacity, fill-opacity and
// stroke-opacity. Anything else is refused, so that a picture never silently renders differently
// from how it was drawn.

#include <QImage>
#include <QString>

#include <stdexcept>

class SvgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The picture in `svg` (the file's text) scaled so that its viewBox fills a `size` × `size` image
// with a transparent background. Throws SvgError for malformed or unsupported content.
QImage RenderSvg(const QByteArray& svg, int size);
