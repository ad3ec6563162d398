#pragma once
// The Now Playing window: the play position as "measures:beats:ticks" in large yellow figures on a
// black display. Closing it only hides it; the main window's Play Position command shows it again and
// carries a check mark while it is visible.

#include <QString>
#include <QWidget>

class CNowPlayingWnd : public QWidget {
    Q_OBJECT

public:
    explicit CNowPlayingWnd(QWidget* parent);

    // Shows `ticks` counted from 1 in measures of `ticksPerMeasure` and beats of `ticksPerBeat`.
    void ShowPosition(int ticks, int ticksPerMeasure, int ticksPerBeat);
    int Position() const { return m_position; }
    const QString& Text() const { return m_text; }

signals:
    void visibilityChanged(bool visible);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_position = 0;
    QString m_text;
};
