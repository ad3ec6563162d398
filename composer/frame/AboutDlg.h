#pragma once
// The About box: the program's name and version. At start-up the main window also shows it as a
// splash window that closes by itself or when clicked.

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent);
    // "Version 0.1.0".
    static QString VersionText();
    // Shows the box without a modal loop for `milliseconds`, or until it is clicked, then deletes it.
    void ShowAsSplash(int milliseconds);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_splash = false;
};
