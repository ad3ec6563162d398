/*
 * Keeps an editable combo box in ascending, case-sensitive order. Picking an entry or pressing
 * Enter changes no entries here but emits pathChosen, and the receiver answers with SelectPath to
 * list the path or RemovePath to drop it.
 */
#include "PathBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>

CPathBox::CPathBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // The box adds paths itself once they have been taken; with duplicates allowed, Enter never
    // counts as picking an item too.
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::activated, this, [this](int index) { emit pathChosen(itemText(index), false); });
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] {
        emit pathChosen(lineEdit()->text(), true);
        lineEdit()->selectAll();
    });
}

void CPathBox::SelectPath(const QString& path)
{
    int index = findText(path, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An unlisted path goes before the first entry that is not smaller: with "/a/" and "/c/"
    // listed, "/b/" stops the scan at 1 and is inserted there. A path already listed is selected,
    // not added twice.
    if (index < 0) {
        index = 0;
        while (index < count() && itemText(index) < path)
            ++index;
        insertItem(index, path);
    }
    setCurrentIndex(index);
    setEditText(path);
}

void CPathBox::RemovePath(const QString& path)
{
    const int index = findText(path, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        removeItem(index);
    setCurrentIndex(-1);
    clearEditText();
}

void CPathBox::showPopup()
{
    // The width is measured at each opening, so it follows entries added or removed since the last
    // one.
    int widest = 0;
    const QFontMetrics metrics = view()->fontMetrics();
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i).trimmed()));
    const int edges = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    view()->setMinimumWidth(widest + scrollBar + edges + 8);
    QComboBox::showPopup();
}
