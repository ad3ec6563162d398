#pragma once
// An editable box of paths, kept sorted: a path is taken when the user picks it from the list or
// types it and presses Enter, and the drop-down list is as wide as its longest path.

#include <QComboBox>

class CPathBox : public QComboBox {
    Q_OBJECT

public:
    explicit CPathBox(QWidget* parent = nullptr);

    // Selects `path`, adding it in its sorted place when it is not there yet, and shows it.
    void SelectPath(const QString& path);
    // Removes `path` from the list (when there) and clears the text.
    void RemovePath(const QString& path);

    void showPopup() override;

signals:
    // The user picked `path` from the list or typed it and pressed Enter.
    void pathChosen(const QString& path, bool typed);
};
