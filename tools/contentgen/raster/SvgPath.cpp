/*
 * Converts the text of SVG path data, point lists and transform lists into the matching Qt
 * objects. The three parse functions each run a Scanner over the text, which moves one position
 * forward and throws SvgError where the expected item is absent. What to read next is decided by
 * peeking: AtNumber tells whether a command or argument list goes on, AtEnd whether the text is
 * finished.
 */
#include "tools/contentgen/raster/SvgPath.h"

#include "tools/contentgen/raster/SvgRenderer.h"

#include <QtMath>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Reads numbers and command letters from SVG data, where numbers may be separated by blanks, commas
// or nothing at all ("1.5.5" is 1.5 and .5, "3-4" is 3 and -4).
class Scanner {
public:
    explicit Scanner(const QString& text) : m_text(text.toStdString()) {}

    void SkipSeparators()
    {
        while (m_pos < m_text.size() && (std::isspace(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == ','))
            ++m_pos;
    }
    bool AtEnd()
    {
        SkipSeparators();
        return m_pos >= m_text.size();
    }
    // Looks at one character without consuming it, so true means that a number seems to begin
    // here; Number may still reject it, as with a lone "-".
    bool AtNumber()
    {
        SkipSeparators();
        if (m_pos >= m_text.size())
            return false;
        const char c = m_text[m_pos];
        return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
    }
    char Letter()
    {
        SkipSeparators();
        if (m_pos >= m_text.size() || !std::isalpha(static_cast<unsigned char>(m_text[m_pos])))
            throw SvgError("expected a command in \"" + m_text + "\"");
        return m_text[m_pos++];
    }
    // Takes the longest run that can belong to one number and leaves the position right behind it,
    // so that the next call can start without a separator.
    double Number()
    {
        if (!AtNumber())
            throw SvgError("expected a number in \"" + m_text + "\"");
        const std::size_t start = m_pos;
        if (m_text[m_pos] == '-' || m_text[m_pos] == '+')
            ++m_pos;
        bool dot = false;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            // A second dot ends the number: "1.5.5" stops after "1.5", and the next call reads
            // ".5".
            if (c == '.' && !dot) {
                dot = true;
            } else if (!std::isdigit(static_cast<unsigned char>(c))) {
                break;
            }
            ++m_pos;
        }
        // An exponent may carry its own sign, which would otherwise start a new number: "1e-3" is
        // one value.
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '-' || m_text[m_pos] == '+'))
                ++m_pos;
            while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
        }
        try {
            return std::stod(m_text.substr(start, m_pos - start));
        } catch (const std::exception&) {
            // stod throws for text without digits and for values out of range; both become an
            // SvgError, so callers deal with one kind of failure.
            throw SvgError("bad number in \"" + m_text + "\"");
        }
    }
    // Returns an empty string when no letter follows; ParseTransform then fails on the bracket or
    // on the unknown name.
    std::string Word()
    {
        SkipSeparators();
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && std::isalpha(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }
    void Expect(char c)
    {
        SkipSeparators();
        if (m_pos >= m_text.size() || m_text[m_pos] != c)
            throw SvgError(std::string("expected '") + c + "' in \"" + m_text + "\"");
        ++m_pos;
    }

private:
    std::string m_text;
    std::size_t m_pos = 0;
};

} // namespace

// Keeps the pen position in `current` and the start of the subpath in `start`. The outer loop
// reads a command letter, the inner one repeats that command while numbers follow, so "L 1 2 3 4"
// draws two lines.
QPainterPath ParsePathData(const QString& data)
{
    QPainterPath path;
    Scanner in(data);
    QPointF current;
    QPointF start;
    QPointF lastControl; // the second control point of the last curve, for S and T
    char last = 0;
    while (!in.AtEnd()) {
        const char command = in.Letter();
        const bool relative = std::islower(static_cast<unsigned char>(command));
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        auto point = [&] {
            // Two separate statements fix the reading order; as arguments of one call, x and y
            // could be read in either order.
            const double x = in.Number();
            const double y = in.Number();
            return relative ? current + QPointF(x, y) : QPointF(x, y);
        };
        bool first = true;
        do {
            switch (kind) {
            case 'M':
                current = point();
                if (first) {
                    path.moveTo(current);
                    start = current;
                } else {
                    path.lineTo(current); // further pairs after a moveto are linetos
                }
                break;
            case 'L':
                current = point();
                path.lineTo(current);
                break;
            case 'H':
                current.setX(relative ? current.x() + in.Number() : in.Number());
                path.lineTo(current);
                break;
            case 'V':
                current.setY(relative ? current.y() + in.Number() : in.Number());
                path.lineTo(current);
                break;
            case 'C': {
                // All three points are relative to the position before the curve, which is why
                // `current` is assigned last.
                const QPointF c1 = point();
                const QPointF c2 = point();
                current = point();
                path.cubicTo(c1, c2, current);
                lastControl = c2;
                break;
            }
            case 'S': {
                // The first control point mirrors the previous one through the current point: with
                // current (10,10) and lastControl (8,6) it becomes (12,14). After anything but a
                // cubic curve it is the current point itself.
                const QPointF c1 = (last == 'C' || last == 'S') ? 2 * current - lastControl : current;
                const QPointF c2 = point();
                current = point();
                path.cubicTo(c1, c2, current);
                lastControl = c2;
                break;
            }
            case 'Q': {
                const QPointF c = point();
                current = point();
                path.quadTo(c, current);
                lastControl = c;
                break;
            }
            case 'T': {
                const QPointF c = (last == 'Q' || last == 'T') ? 2 * current - lastControl : current;
                current = point();
                path.quadTo(c, current);
                // The mirrored point is stored as well, so a chain of T commands keeps reflecting
                // from one curve to the next.
                lastControl = c;
                break;
            }
            case 'Z':
                path.closeSubpath();
                // Closing puts the pen back at the start of the subpath, from where a following
                // relative command is measured.
                current = start;
                break;
            default:
                throw SvgError(std::string("unsupported path command '") + command + "'");
            }
            // Set within the repetition, so the second curve of a repeated S already sees a cubic
            // before it.
            last = kind;
            first = false;
        } while (kind != 'Z' && in.AtNumber());
    }
    return path;
}

QPolygonF ParsePoints(const QString& data)
{
    QPolygonF points;
    Scanner in(data);
    while (!in.AtEnd()) {
        // Read ahead of the QPointF so that x comes before y. An odd count of numbers makes the
        // second read throw.
        const double x = in.Number();
        points << QPointF(x, in.Number());
    }
    return points;
}

QTransform ParseTransform(const QString& data)
{
    // Starts as the identity, which is also the result for an empty list. For "translate(10,0)
    // scale(2)" the point (1,0) is first scaled to (2,0) and then moved to (12,0).
    QTransform combined;
    Scanner in(data);
    while (!in.AtEnd()) {
        const std::string name = in.Word();
        in.Expect('(');
        std::vector<double> values;
        while (in.AtNumber())
            values.push_back(in.Number());
        in.Expect(')');
        QTransform item;
        if (name == "translate" && (values.size() == 1 || values.size() == 2)) {
            item.translate(values[0], values.size() == 2 ? values[1] : 0);
        } else if (name == "scale" && (values.size() == 1 || values.size() == 2)) {
            // A single value scales both axes, whereas translate with a single value leaves y
            // unmoved.
            item.scale(values[0], values.size() == 2 ? values[1] : values[0]);
        } else if (name == "rotate" && (values.size() == 1 || values.size() == 3)) {
            const double cx = values.size() == 3 ? values[1] : 0;
            const double cy = values.size() == 3 ? values[2] : 0;
            // Qt applies the last call of this chain to a point first: the centre moves to the
            // origin, the turn happens, and the centre moves back. rotate(90,10,0) takes (20,0) to
            // (10,10).
            item.translate(cx, cy).rotate(values[0]).translate(-cx, -cy);
        } else if (name == "matrix" && values.size() == 6) {
            item = QTransform(values[0], values[1], values[2], values[3], values[4], values[5]);
        } else {
            throw SvgError("unsupported transform \"" + data.toStdString() + "\"");
        }
        // Later items of the list act first.
        combined = item * combined;
    }
    return combined;
}
