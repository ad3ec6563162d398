#pragma once
// "Track Properties": one track's name, channel, mode, instrument, transposition, volume, mute and
// solo. The track takes each change while the dialog is open (the views may show it at once); Cancel
// gives every property back its value from before, OK makes the instrument sound as chosen.

#include "composer/frame/ValidatingDialog.h"
#include "interfaces/framework/SharedTypes.h"

#include <string>

class CNumEdit;
class CTrack;
class CVLDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CTrackPropertiesDlg : public CValidatingDialog {
    Q_OBJECT

public:
    enum ErrorBits { kBadInstrument = 1, kBadChannel = 2, kBadTransposition = 4 };

    CTrackPropertiesDlg(QWidget* parent, CTrack& track, CVLDoc& document);

    // Set when the dialog changed the track; tells the caller to mark the composition modified.
    int m_changed = 0;
    int ErrorBits() const { return m_errorBits; }

    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* ChannelBox() const { return m_channel; }
    QComboBox* ModeBox() const { return m_mode; }
    QComboBox* InstrumentBox() const { return m_instrument; }
    CNumEdit* VolumeEdit() const { return m_volume; }
    CNumEdit* TransposeEdit() const { return m_transpose; }
    // The channel the list shows as chosen; -1 when the typed text names none.
    int SelectedChannel() const { return m_selectedChannel; }

    void accept() override;
    void reject() override;

private:
    struct Kept {
        std::string name;
        BYTE volume;
        BYTE channel;
        BYTE mode;
        instrumentID instrument;
        int transpose;
        int mute;
        int solo;
    };

    void FillInstruments();
    void ShowPicture(bool reportMissing);
    void Check();
    void OnChannelTyped(const QString& text);
    void OnModeChosen(int index);
    void OnInstrumentChosen(int index);
    void OnInstrumentTyped(const QString& text);
    void ApplyInstrument(instrumentID instrument);
    void OnVolumeChanged();
    void OnTransposeChanged();

    CTrack& m_track;
    CVLDoc& m_document;
    int m_trackIndex;
    Kept m_kept;
    int m_errorBits = 0;
    int m_selectedChannel;
    QLineEdit* m_name;
    QComboBox* m_channel;
    CNumEdit* m_volume;
    QComboBox* m_mode;
    QComboBox* m_instrument;
    QLabel* m_picture;
    CNumEdit* m_transpose;
    QCheckBox* m_mute;
    QCheckBox* m_solo;
};
