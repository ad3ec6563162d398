#pragma once
// "General Options": note auditioning, the default duration of a new note and the defaults of a new
// composition, reverb, and the two zooms. The settings take the values on OK.

#include "composer/frame/ValidatingDialog.h"

class CNumEdit;
class CTimeEdit;
class QCheckBox;
class QLineEdit;
struct ComposerOptions;

class CGeneralOptionsDlg : public CValidatingDialog {
    Q_OBJECT

public:
    CGeneralOptionsDlg(QWidget* parent, ComposerOptions& options);
    // The time scale of the duration field: the active composition's (768 and 3072 without one).
    void SetTimeScale(int ticksPerBeat, int ticksPerMeasure);

    // Set on OK when the pixels per beat or the row height changed: the views must be rescaled.
    int m_changed = 0;

    CNumEdit* VelocityEdit() const { return m_velocity; }
    CTimeEdit* DurationEdit() const { return m_duration; }
    CNumEdit* HorizontalZoomEdit() const { return m_horizontalZoom; }
    CNumEdit* VerticalZoomEdit() const { return m_verticalZoom; }
    QCheckBox* ReverbBox() const { return m_reverb; }

    void accept() override;

private:
    ComposerOptions& m_options;
    int m_ticksPerBeat = 768;
    QCheckBox* m_audition;
    CNumEdit* m_velocity;
    CTimeEdit* m_duration;
    QLineEdit* m_company;
    QLineEdit* m_copyright;
    QLineEdit* m_author;
    QCheckBox* m_reverb;
    CNumEdit* m_horizontalZoom;
    CNumEdit* m_verticalZoom;
};
