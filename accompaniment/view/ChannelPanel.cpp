/*
 * Creates one channel's controls in the constructor's initialiser list, then arranges them in a
 * grid of three columns: captions, fields and the picture. No signals are connected here; the
 * widgets are public members for their user to fill and connect. All but the information panel are
 * children of the group box.
 */
#include "ChannelPanel.h"

#include "DisplayPanel.h"
#include "PathBox.h"
#include "widgets/NumEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Passed to CDisplay, which fixes its size to this, so the panel does not grow with its text.
constexpr QSize kInfoPanelSize(292, 164);
constexpr QSize kPictureSize(132, 132); // the 128-pixel pictures at their own size, in a frame

QComboBox* List(QWidget* parent, int minimumWidth)
{
    auto* list = new QComboBox(parent);
    list->setMinimumWidth(minimumWidth);
    // With this policy the width does not follow the longest entry, so a long name in a list
    // cannot widen the form.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

} // namespace

// Members are initialised in the header's order, whatever the order here. Qt's default tab order
// follows creation, so moving a declaration in the header also moves that control in the tab
// order.
CChannelPanel::CChannelPanel(int number, QWidget* parent)
    : QGroupBox(tr("Channel %1").arg(number), parent),
      kind(List(this, 110)),
      enable(new QCheckBox(tr("Enable"), this)),
      picture(new QLabel(this)),
      instrumentCaption(new QLabel(tr("Instrument"), this)),
      compositionCaption(new QLabel(tr("Composition"), this)),
      instrument(List(this, 170)),
      composition(List(this, 250)),
      volumeCaption(new QLabel(tr("Volume"), this)),
      volume(new CNumEdit(this)),
      tempoCaption(new QLabel(tr("Tempo"), this)),
      tempo(new CNumEdit(this)),
      tempoUnit(new QLabel(tr("bpm"), this)),
      selectFile(new QCheckBox(tr("Select File"), this)),
      fileBox(new CPathBox(this)),
      browse(new QPushButton(tr("&Browse"), this)),
      info(new CDisplay(kInfoPanelSize))
{
    // The position is the role's index: 0 melody, 1 percussion, 2 tanpura. Reordering the items
    // changes what a stored or compared index means.
    kind->addItems({tr("Melody"), tr("Percussion"), tr("Tanpura")});
    picture->setFixedSize(kPictureSize);
    picture->setAlignment(Qt::AlignCenter);
    picture->setFrameShape(QFrame::StyledPanel);
    instrumentCaption->setBuddy(instrument);
    compositionCaption->setBuddy(composition);
    volumeCaption->setBuddy(volume);
    tempoCaption->setBuddy(tempo);
    fileBox->setMinimumWidth(250);
    for (CNumEdit* number : {volume, tempo})
        number->setFixedWidth(72);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    auto* top = new QHBoxLayout;
    top->addWidget(kind);
    top->addSpacing(12);
    top->addWidget(enable);
    top->addStretch();
    grid->addLayout(top, 0, 0, 1, 2);
    grid->addWidget(instrumentCaption, 1, 0);
    grid->addWidget(instrument, 1, 1);
    grid->addWidget(compositionCaption, 2, 0);
    grid->addWidget(composition, 2, 1);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(volume);
    numbers->addSpacing(16);
    numbers->addWidget(tempoCaption);
    numbers->addWidget(tempo);
    numbers->addWidget(tempoUnit);
    numbers->addStretch();
    grid->addWidget(volumeCaption, 3, 0);
    grid->addLayout(numbers, 3, 1);
    auto* file = new QHBoxLayout;
    file->addWidget(fileBox, 1);
    file->addWidget(browse);
    grid->addWidget(selectFile, 4, 0);
    // The picture ends at row 3, so the file row can run on beneath it across columns 1 and 2.
    grid->addLayout(file, 4, 1, 1, 2);
    grid->addWidget(picture, 0, 2, 4, 1, Qt::AlignTop | Qt::AlignRight);
    grid->setColumnStretch(1, 1);
}
