#pragma once
// SVG path data ("M 10 10 C 20 0 30 0 40 10 Z"), point lists and transform lists.

#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QTransform>

// Throw SvgError for what they cannot read (and for arcs, which the pictures do not use).
QPainterPath ParsePathData(const QString& data);
QPolygonF ParsePoints(const QString& data);
QTransform ParseTransform(const QString& data);
