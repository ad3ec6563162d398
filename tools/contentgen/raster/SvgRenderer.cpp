/*
 * Draws an SVG document into a square, transparent image in one forward pass over its XML.
 * RenderSvg sets up image, painter and reader and hands them to a Renderer, whose Children method
 * walks the elements recursively while Apply derives an element's Style from a copy of its
 * parent's. Shapes are painted as soon as they are read, so document order is paint order.
 * Gradients found in defs are kept by id for later shapes, so a definition has to come before its
 * first use. Content that cannot be read ends the drawing with an SvgError.
 */
#include "tools/contentgen/raster/SvgRenderer.h"

#include "tools/contentgen/raster/SvgPath.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace {

// The presentation attributes in force for an element, inherited from its group.
struct Style {
    // Fill and stroke stay raw attribute text until Paint resolves them, because a value may be a
    // colour, none or a reference to a gradient.
    QString fill = "#000000";
    QString stroke = "none";
    double strokeWidth = 1;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    Qt::FillRule fillRule = Qt::WindingFill;
    double opacity = 1; // group opacities multiply into their shapes
    double fillOpacity = 1;
    double strokeOpacity = 1;
    QTransform transform;
};

// The whole text has to be a number, so a value with a unit such as "10px" or "50%" throws, as
// does an empty one. The second argument only names the attribute in the message.
double Number(const QString& text, const char* what)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw SvgError(std::string("bad ") + what + " \"" + text.toStdString() + "\"");
    return value;
}

// Accepts what QColor can parse, such as "#ff8000" or "red". Notations it does not know, like
// rgb(...), throw instead of turning black.
QColor Color(const QString& text)
{
    const QColor color = QColor::fromString(text.trimmed());
    if (!color.isValid())
        throw SvgError("bad colour \"" + text.toStdString() + "\"");
    return color;
}

class Renderer {
public:
    Renderer(QPainter& painter, int size) : m_painter(painter), m_size(size) {}

    void Render(QXmlStreamReader& xml)
    {
        if (!xml.readNextStartElement() || xml.name() != u"svg")
            throw SvgError("the document is no SVG picture");
        Style root;
        // Only spaces separate the numbers. "0,0,24,24" stays a single part and is refused.
        const QStringList box = xml.attributes().value("viewBox").toString().split(' ', Qt::SkipEmptyParts);
        if (box.size() != 4)
            throw SvgError("the picture needs a viewBox");
        const double width = Number(box[2], "viewBox");
        const double height = Number(box[3], "viewBox");
        // QTransform puts each new step in front of the earlier ones, so points are first moved by
        // the box origin and then scaled. With viewBox "10 20 100 50" and size 200 the factors are
        // 2 and 4: (10, 20) lands on (0, 0) and (110, 70) on (200, 200).
        root.transform.scale(m_size / width, m_size / height);
        root.transform.translate(-Number(box[0], "viewBox"), -Number(box[1], "viewBox"));
        Children(xml, root);
        // The reading loops stop in the same way at an element's end and at a parse error. Without
        // this check a truncated file would pass as a finished picture.
        if (xml.hasError())
            throw SvgError("malformed SVG: " + xml.errorString().toStdString());
    }

private:
    QPainter& m_painter;
    int m_size;
    QHash<QString, std::shared_ptr<QGradient>> m_gradients;

    // Expects the reader on the parent's start tag and leaves it on the matching end tag. Each
    // branch has to consume its element completely, or the next read would land inside it instead
    // of on the sibling.
    void Children(QXmlStreamReader& xml, const Style& style)
    {
        while (xml.readNextStartElement()) {
            const auto name = xml.name();
            if (name == u"defs") {
                Defs(xml);
            } else if (name == u"title" || name == u"desc" || name == u"metadata") {
                xml.skipCurrentElement();
            } else if (name == u"g") {
                const Style group = Apply(xml.attributes(), style);
                Children(xml, group);
            } else {
                // Names not handled above go to Shape, which refuses those it cannot draw. Apply
                // runs first, so a bad attribute is reported before an unknown element.
                Shape(xml, Apply(xml.attributes(), style));
            }
        }
    }

    void Defs(QXmlStreamReader& xml)
    {
        while (xml.readNextStartElement()) {
            if (xml.name() == u"linearGradient" || xml.name() == u"radialGradient")
                Gradient(xml);
            else
                throw SvgError("unsupported definition <" + xml.name().toString().toStdString() + ">");
        }
    }

    void Gradient(QXmlStreamReader& xml)
    {
        const QXmlStreamAttributes a = xml.attributes();
        // The fallbacks are fractions of the painted shape's bounding box: a linear gradient
        // without coordinates runs from its left edge (0) to its right edge (1).
        const auto value = [&](const char* attribute, double fallback) {
            return a.hasAttribute(attribute) ? Number(a.value(attribute).toString(), attribute) : fallback;
        };
        std::shared_ptr<QGradient> gradient;
        if (xml.name() == u"linearGradient") {
            gradient = std::make_shared<QLinearGradient>(value("x1", 0), value("y1", 0), value("x2", 1), value("y2", 0));
        } else {
            const double cx = value("cx", 0.5);
            const double cy = value("cy", 0.5);
            // The focal point falls back to the centre one coordinate at a time, so giving only fx
            // still takes y from cy.
            gradient = std::make_shared<QRadialGradient>(QPointF(cx, cy), value("r", 0.5),
                                                         QPointF(value("fx", cx), value("fy", cy)));
        }
        const bool userSpace = a.value("gradientUnits") == u"userSpaceOnUse";
        // LogicalMode reads the coordinates in the user space of the shape being painted,
        // ObjectBoundingMode as 0..1 across its box. The latter also applies when gradientUnits is
        // absent.
        gradient->setCoordinateMode(userSpace ? QGradient::LogicalMode : QGradient::ObjectBoundingMode);
        const QString id = a.value("id").toString();
        while (xml.readNextStartElement()) {
            if (xml.name() != u"stop")
                throw SvgError("a gradient holds only <stop>s");
            const QXmlStreamAttributes s = xml.attributes();
            // A stop has to name its colour, since a missing attribute reads as empty text and
            // Color refuses that. An explicit stop-opacity then replaces the alpha of the parsed
            // colour.
            QColor color = Color(s.value("stop-color").toString());
            if (s.hasAttribute("stop-opacity"))
                color.setAlphaF(static_cast<float>(Number(s.value("stop-opacity").toString(), "stop-opacity")));
            gradient->setColorAt(Number(s.value("offset").toString(), "offset"), color);
            xml.skipCurrentElement();
        }
        if (id.isEmpty())
            throw SvgError("a gradient without an id");
        // The id is stored without "#", the form Paint cuts out of url(#id). A later definition
        // with the same id replaces the earlier one.
        m_gradients.insert(id, gradient);
    }

    // The style arrives by value, so changes reach this element and its children but not the
    // parent or siblings. Attributes that are absent keep the inherited value.
    static Style Apply(const QXmlStreamAttributes& a, Style style)
    {
        if (a.hasAttribute("style"))
            throw SvgError("use presentation attributes, not style=");
        if (a.hasAttribute("fill"))
            style.fill = a.value("fill").toString();
        if (a.hasAttribute("stroke"))
            style.stroke = a.value("stroke").toString();
        if (a.hasAttribute("stroke-width"))
            style.strokeWidth = Number(a.value("stroke-width").toString(), "stroke-width");
        if (a.hasAttribute("stroke-linecap")) {
            const auto cap = a.value("stroke-linecap");
            style.cap = cap == u"round" ? Qt::RoundCap : cap == u"square" ? Qt::SquareCap : Qt::FlatCap;
        }
        if (a.hasAttribute("stroke-linejoin")) {
            const auto join = a.value("stroke-linejoin");
            style.join = join == u"round" ? Qt::RoundJoin : join == u"bevel" ? Qt::BevelJoin : Qt::MiterJoin;
        }
        if (a.hasAttribute("fill-rule"))
            style.fillRule = a.value("fill-rule") == u"evenodd" ? Qt::OddEvenFill : Qt::WindingFill;
        // Opacity multiplies where the other attributes replace: a shape of 0.4 in a group of 0.5
        // is drawn at 0.2, while a shape's own fill-opacity simply overrides the group's.
        if (a.hasAttribute("opacity"))
            style.opacity *= Number(a.value("opacity").toString(), "opacity");
        if (a.hasAttribute("fill-opacity"))
            style.fillOpacity = Number(a.value("fill-opacity").toString(), "fill-opacity");
        if (a.hasAttribute("stroke-opacity"))
            style.strokeOpacity = Number(a.value("stroke-opacity").toString(), "stroke-opacity");
        // The left factor acts on points first, so the element's own transform comes before its
        // group's. With translate(5 0) inside a group scaled by 2, x = 1 becomes 6 and then 12.
        if (a.hasAttribute("transform"))
            style.transform = ParseTransform(a.value("transform").toString()) * style.transform;
        return style;
    }

    // The brush of a fill or stroke value: none, a colour or url(#gradient).
    QBrush Paint(const QString& value, double opacity) const
    {
        if (value == u"none")
            return Qt::NoBrush;
        if (value.startsWith("url(#") && value.endsWith(')')) {
            // "url(#" is 5 characters and the closing bracket makes 6, so "url(#a)" with length 7
            // yields the one character "a". An unknown id gives a null pointer, which throws
            // below.
            const auto gradient = m_gradients.value(value.mid(5, value.size() - 6));
            if (!gradient)
                throw SvgError("unknown gradient " + value.toStdString());
            QBrush brush(*gradient);
            // The stops are faded in a copy, because the stored gradient may be used by other
            // shapes at another opacity. Copying through the base class keeps the geometry, as
            // QGradient itself holds the type and coordinates.
            if (opacity < 1) {
                QGradientStops stops = gradient->stops();
                for (auto& stop : stops)
                    stop.second.setAlphaF(static_cast<float>(stop.second.alphaF() * opacity));
                QGradient faded = *gradient;
                faded.setStops(stops);
                brush = QBrush(faded);
            }
            return brush;
        }
        QColor color = Color(value);
        color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
        return color;
    }

    void Shape(QXmlStreamReader& xml, const Style& style)
    {
        const QXmlStreamAttributes a = xml.attributes();
        const auto value = [&](const char* attribute) {
            return a.hasAttribute(attribute) ? Number(a.value(attribute).toString(), attribute) : 0.0;
        };
        const auto name = xml.name();
        QPainterPath path;
        if (name == u"rect") {
            // A single radius serves both directions: rx="4" alone gives 4 and 4, and so does
            // ry="4" alone. With neither, both are 0 and the corners are square.
            const double rx = a.hasAttribute("rx") ? value("rx") : value("ry");
            const double ry = a.hasAttribute("ry") ? value("ry") : rx;
            path.addRoundedRect(QRectF(value("x"), value("y"), value("width"), value("height")), rx, ry);
        } else if (name == u"circle") {
            path.addEllipse(QPointF(value("cx"), value("cy")), value("r"), value("r"));
        } else if (name == u"ellipse") {
            path.addEllipse(QPointF(value("cx"), value("cy")), value("rx"), value("ry"));
        } else if (name == u"line") {
            path.moveTo(value("x1"), value("y1"));
            path.lineTo(value("x2"), value("y2"));
        } else if (name == u"polyline" || name == u"polygon") {
            path.addPolygon(ParsePoints(a.value("points").toString()));
            if (name == u"polygon")
                path.closeSubpath();
        } else if (name == u"path") {
            path = ParsePathData(a.value("d").toString());
        } else {
            throw SvgError("unsupported element <" + name.toString().toStdString() + ">");
        }
        // Moves to the shape's end tag, as Children expects. Anything nested in the shape, such as
        // a title, is passed over unread.
        xml.skipCurrentElement();
        // Has to follow the branches above, because the path branch replaces the whole object and
        // with it any rule set earlier.
        path.setFillRule(style.fillRule);

        // Replaces the painter's transform instead of adding to it, since the style already
        // carries the chain from this element up to the viewBox scale. Stroke widths are scaled by
        // it too.
        m_painter.setTransform(style.transform);
        if (name != u"line") // open shapes fill as if closed, as in SVG
            m_painter.fillPath(path, Paint(style.fill, style.opacity * style.fillOpacity));
        // The stroke is painted after the fill because half of its width lies inside the outline
        // and has to cover the fill's edge.
        const QBrush stroke = Paint(style.stroke, style.opacity * style.strokeOpacity);
        if (stroke.style() != Qt::NoBrush)
            m_painter.strokePath(path, QPen(stroke, style.strokeWidth, Qt::SolidLine, style.cap, style.join));
    }
};

} // namespace

QImage RenderSvg(const QByteArray& svg, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it needs clearing before anything is blended onto
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QXmlStreamReader xml(svg);
    Renderer(painter, size).Render(xml);
    return image;
}
