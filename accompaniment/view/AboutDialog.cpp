/*
 * Builds the whole about box in its constructor: the picture beside the text, with an OK button
 * beneath that closes the dialog through accept(). The widgets are children of the dialog, which
 * deletes them, so no members are kept.
 */
#include "AboutDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About Velora Accompaniment"));
    auto* picture = new QLabel(this);
    // The size is in logical pixels: at a device pixel ratio of 2 the icon is drawn with 128 by
    // 128 real pixels and stays sharp.
    picture->setPixmap(QIcon(QStringLiteral(":/sangat/sangat.svg")).pixmap(QSize(64, 64), devicePixelRatioF()));
    auto* text = new QLabel(tr("<b>Sangat</b> &mdash; Velora Accompaniment<br>Version %1<br><br>"
                               "Plays a melody, a percussion and a tanpura accompaniment together<br>"
                               "in any key and tempo, and counts the cycles as they go.")
                                .arg(QStringLiteral(VELORA_VERSION)),
                            this);
    text->setTextFormat(Qt::RichText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The dialog takes its layout's preferred size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
