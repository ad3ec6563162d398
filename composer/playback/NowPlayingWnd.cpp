/*
 * Shows a play position as text in a small tool window of fixed size. ShowPosition turns ticks
 * into text and asks for a repaint only when that text differs, paintEvent draws the stored text,
 * and the show and hide events are passed on as visibilityChanged.
 */
#include "NowPlayingWnd.h"

#include "interfaces/fieldkit/TimeText.h"

#include <QPainter>

namespace {

constexpr QSize kDisplaySize(200, 70);
constexpr QPoint kTextOrigin(10, 10);
constexpr int kFontHeight = 25;
constexpr QColor kTextColor(255, 255, 0);

} // namespace

CNowPlayingWnd::CNowPlayingWnd(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setWindowTitle(tr("Now Playing"));
    setObjectName(QStringLiteral("nowPlaying"));
    setFixedSize(kDisplaySize);
    setAttribute(Qt::WA_OpaquePaintEvent);
    ShowPosition(0, 4 * 768, 768);
}

void CNowPlayingWnd::ShowPosition(int ticks, int ticksPerMeasure, int ticksPerBeat)
{
    // Stored before the comparison, so Position() stays exact even when the text is unchanged.
    m_position = ticks;
    const QString text = QString::fromStdString(Time2Str(ticks, ticksPerMeasure, ticksPerBeat, 1));
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void CNowPlayingWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Qt does not erase an opaque widget, so this fill must cover it all.
    painter.fillRect(rect(), Qt::black);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kFontHeight);
    painter.setFont(font);
    painter.setPen(kTextColor);
    painter.drawText(QRect(kTextOrigin, size()), Qt::AlignLeft | Qt::AlignTop, m_text);
}

void CNowPlayingWnd::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit visibilityChanged(true);
}

void CNowPlayingWnd::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit visibilityChanged(false);
}
