// The renderer of the instrument pictures: path data, transforms, paint and refusals.

#include "tools/contentgen/raster/SvgPath.h"
#include "tools/contentgen/raster/SvgRenderer.h"

#include <gtest/gtest.h>

namespace {

// Checks that SVG path data, transforms and drawings become the right geometry and pixels, and
// that unsupported input throws SvgError. The path and transform tests call the parsers directly
// and compare points. The drawing tests go through this helper, which wraps a fragment in a 16 by
// 16 viewBox; at the default size one unit is one pixel.
QImage Render(const char* body, int size = 16)
{
    return RenderSvg(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\">") + body + "</svg>",
                     size);
}

// Coordinates are image pixels, not viewBox units: at size 32 a unit covers two pixels.
QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

TEST(SvgPath, ReadsAbsoluteAndRelativeCommandsWithTightlyPackedNumbers)
{
    // "2.5.5-1-1" holds four numbers, 2.5, .5, -1 and -1, because a second point or a minus sign
    // starts a new one; they make two relative lines. Closing the path adds a line back to (1, 1)
    // as element 4.
    const QPainterPath path = ParsePathData("M1 1h4v4H1z m6-6 l2.5.5-1-1");
    ASSERT_EQ(path.elementCount(), 8);
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(5, 1));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(5, 5));
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(1, 5));
    EXPECT_EQ(QPointF(path.elementAt(5)), QPointF(7, -5)); // after Z the pen is back at the start
    EXPECT_EQ(QPointF(path.elementAt(6)), QPointF(9.5, -4.5));
    EXPECT_EQ(QPointF(path.elementAt(7)), QPointF(8.5, -5.5));
}

TEST(SvgPath, SmoothCurvesMirrorTheLastControlPoint)
{
    const QPainterPath path = ParsePathData("M0 0 C0 4 4 4 4 0 S8 -4 8 0");
    // A cubic curve takes three elements, so the count is 1 + 3 + 3, and element 4 is the first
    // control point of the second curve.
    ASSERT_EQ(path.elementCount(), 7);
    EXPECT_EQ(QPointF(path.elementAt(4)), QPointF(4, -4)); // the mirror of (4, 4) about (4, 0)
    EXPECT_THROW(ParsePathData("M0 0 A4 4 0 0 1 8 0"), SvgError);
    EXPECT_THROW(ParsePathData("M0"), SvgError);
}

TEST(SvgPath, TransformListsActRightToLeft)
{
    // Scaling comes first: (1, 1) becomes (2, 2), then moves to (12, 2).
    EXPECT_EQ(ParseTransform("translate(10 0) scale(2)").map(QPointF(1, 1)), QPointF(12, 2));
    // Rounded to whole points because the rotation goes through floating-point sine and cosine.
    EXPECT_EQ(ParseTransform("rotate(90 5 5)").map(QPointF(10, 5)).toPoint(), QPoint(5, 10));
    EXPECT_EQ(ParseTransform("matrix(1 0 0 1 3 4)").map(QPointF(0, 0)), QPointF(3, 4));
    EXPECT_THROW(ParseTransform("skewX(10)"), SvgError);
}

TEST(SvgRenderer, PaintsFillsStrokesAndGradientsScaledToTheImage)
{
    const QImage image = Render("<rect x=\"0\" y=\"0\" width=\"8\" height=\"16\" fill=\"#ff0000\"/>"
                                "<g transform=\"translate(8 0)\" fill=\"#0000ff\"><rect width=\"8\" height=\"8\"/></g>",
                                32);
    EXPECT_EQ(At(image, 4, 4), QColor(255, 0, 0));
    // The inner rectangle has no fill of its own and takes the group's. Shifted by 8 units, it
    // covers pixels 16 to 31 across and 0 to 15 down.
    EXPECT_EQ(At(image, 24, 4), QColor(0, 0, 255));
    EXPECT_EQ(At(image, 24, 28).alpha(), 0); // the background stays transparent

    const QImage gradient = Render("<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#000000\"/>"
                                   "<stop offset=\"1\" stop-color=\"#ffffff\"/></linearGradient></defs>"
                                   "<rect width=\"16\" height=\"16\" fill=\"url(#g)\"/>");
    // Pixel centres lie at 1.5/16 and 14.5/16 of the ramp, about 24 and 231, so the bounds leave
    // room for rounding.
    EXPECT_LT(At(gradient, 1, 8).red(), 40);
    EXPECT_GT(At(gradient, 14, 8).red(), 215);

    const QImage stroke = Render("<line x1=\"0\" y1=\"8\" x2=\"16\" y2=\"8\" stroke=\"#00ff00\" stroke-width=\"4\"/>");
    // A width of 4 about y = 8 covers 6 to 10.
    EXPECT_EQ(At(stroke, 8, 8), QColor(0, 255, 0));
    EXPECT_EQ(At(stroke, 8, 2).alpha(), 0);
}

TEST(SvgRenderer, RefusesWhatItCannotDrawFaithfully)
{
    EXPECT_THROW(Render("<text x=\"1\" y=\"1\">A</text>"), SvgError);
    EXPECT_THROW(Render("<rect width=\"4\" height=\"4\" style=\"fill:red\"/>"), SvgError);
    EXPECT_THROW(Render("<rect width=\"4\" height=\"4\" fill=\"url(#missing)\"/>"), SvgError);
    // These two call RenderSvg directly because the helper supplies the viewBox and the closing
    // tag that they leave out.
    EXPECT_THROW(RenderSvg("<svg><rect width=\"4\" height=\"4\"/></svg>", 16), SvgError);
    EXPECT_THROW(RenderSvg("<svg viewBox=\"0 0 4 4\"><rect width=\"4\"", 16), SvgError);
}

} // namespace
