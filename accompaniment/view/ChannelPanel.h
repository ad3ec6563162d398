#pragma once
// The controls of one channel, in a group box "Channel N": role, enable, picture, instrument and
// composition lists with their captions, volume, the channel's own tempo, "Select File" with its file
// box and "&Browse", and the information panel that sits beside the box. The view gives them their
// meaning; this class only builds and arranges them.

#include <QGroupBox>

class CDisplay;
class CNumEdit;
class CPathBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class CChannelPanel : public QGroupBox {
    Q_OBJECT

public:
    // `number` counts from 1, as the box's title does.
    CChannelPanel(int number, QWidget* parent = nullptr);

    QComboBox* kind;
    QCheckBox* enable;
    QLabel* picture;
    QLabel* instrumentCaption;
    QLabel* compositionCaption;
    QComboBox* instrument;
    QComboBox* composition;
    QLabel* volumeCaption;
    CNumEdit* volume;
    QLabel* tempoCaption;
    CNumEdit* tempo;
    QLabel* tempoUnit;
    QCheckBox* selectFile;
    CPathBox* fileBox;
    QPushButton* browse;
    CDisplay* info; // placed by the view, beside the box
};
