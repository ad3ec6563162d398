/*
 * Holds texts in a map keyed by position and paints them all on each repaint. Writing and erasing
 * go through Changed(), which renews the accessible description and schedules the repaint, so the
 * screen and screen readers show the same content.
 */
#include "DisplayPanel.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

CDisplay::CDisplay(QSize size, int pixelSize, QPoint origin, QWidget* parent)
    : QWidget(parent), m_size(size), m_origin(origin)
{
    setFixedSize(size);
    // Qt no longer clears the background, so paintEvent must cover every pixel. That is why it
    // first fills the whole rectangle: the rounded panel leaves the corners bare.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont font = this->font();
    font.setPixelSize(pixelSize);
    setFont(font);
}

void CDisplay::SetText(int x, int y, const QString& text, const QColor& colour)
{
    Item& item = m_items[Key(x, y)];
    // Rewriting the same text costs no repaint, so callers may refresh freely.
    if (item.text == text && item.colour == colour)
        return;
    item = {text, colour};
    Changed();
}

void CDisplay::EraseText(int x, int y)
{
    if (m_items.erase(Key(x, y)))
        Changed();
}

void CDisplay::EraseAll()
{
    m_items.clear();
    Changed();
}

void CDisplay::Changed()
{
    // Screen readers get the panel's text as one description, line by line.
    QStringList lines;
    for (const auto& [key, item] : m_items)
        lines << item.text;
    setAccessibleDescription(lines.join(QLatin1Char('\n')));
    update();
}

QString CDisplay::TextAt(int x, int y) const
{
    const auto it = m_items.find(Key(x, y));
    return it == m_items.end() ? QString() : it->second.text;
}

void CDisplay::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void CDisplay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().window());
    QPainterPath panel;
    // The half-pixel inset centres the one-pixel outline on pixel centres, keeping its straight
    // edges crisp and inside the widget.
    panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(panel, QColor(0x1c, 0x22, 0x2b));
    painter.setPen(QPen(QColor(0x3a, 0x44, 0x52), 1));
    painter.drawPath(panel);

    painter.setClipPath(panel);
    const QFontMetrics metrics(font());
    for (const auto& [key, item] : m_items) {
        // A greyed panel dims its text as a greyed control would.
        QColor colour = item.colour;
        if (!isEnabled())
            colour.setAlphaF(0.45f);
        painter.setPen(colour);
        // The key is (y, x), and drawText wants the baseline: a text at y 20 with an ascent of 12
        // is drawn at 32, plus the origin.
        painter.drawText(QPoint(key.second, key.first + metrics.ascent()) + m_origin, item.text);
    }
}
