#pragma once
// A text display: lines of coloured text at fixed positions on a dark panel, like the read-outs of a
// music device. Each position holds one text; writing there replaces what was there.

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <map>
#include <utility>

class CDisplay : public QWidget {
    Q_OBJECT

public:
    // The colour of the player's read-outs.
    static QColor Yellow() { return QColor(255, 255, 0); }

    // A panel of `size` writing in a font `pixelSize` pixels high; every position is moved by `origin`
    // when painted, which places the content inside the panel.
    explicit CDisplay(QSize size, int pixelSize = 13, QPoint origin = {}, QWidget* parent = nullptr);

    // Writes `text` at (x, y), the top left of its line (before moving it by the origin).
    void SetText(int x, int y, const QString& text, const QColor& colour = Yellow());
    void EraseText(int x, int y);
    void EraseAll();
    // The text at (x, y), empty when there is none.
    QString TextAt(int x, int y) const;

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Item {
        QString text;
        QColor colour;
    };
    static std::pair<int, int> Key(int x, int y) { return {y, x}; }
    void Changed();

    QSize m_size;
    QPoint m_origin;
    std::map<std::pair<int, int>, Item> m_items; // by (y, x): painted in reading order
};
