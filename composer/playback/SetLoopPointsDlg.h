#pragma once
// The Set Loop Points dialog, modeless: the loop begin and end as "measures:beats:ticks" with spin
// arrows, and buttons that move either of them by a beat or a measure or to the beginning or the end.
// Each entry is checked as it is typed; a valid pair applies at once (OK is disabled, with the reason
// as its tooltip, while it is not). OK and Close only hide the dialog.

#include <QDialog>

#include <functional>
#include <map>

class CTimeEdit;
class CVLDoc;
class QAbstractButton;
class QPushButton;

class CSetLoopPointsDlg : public QDialog {
    Q_OBJECT

public:
    // The buttons by their control numbers.
    enum ButtonId {
        kBeginToStart = 1057,
        kBeginPreviousMeasure = 1059,
        kBeginPreviousBeat = 1056,
        kBeginNextBeat = 1055,
        kBeginNextMeasure = 1058,
        kEndPreviousMeasure = 1063,
        kEndPreviousBeat = 1067,
        kEndNextBeat = 1061,
        kEndNextMeasure = 1060,
        kEndToEnd = 1065,
    };

    // The dialog works on the composition that `activeDocument` gives at each moment.
    CSetLoopPointsDlg(QWidget* parent, std::function<const CVLDoc*()> activeDocument);

    // Takes the composition's loop points and measure size, and shows the dialog.
    void ShowFor(const CVLDoc& doc);
    // Shows loop points changed elsewhere (a drag in a view); nothing is sent back.
    void SetLoopFields(int begin, int end);

    CTimeEdit* BeginEdit() const { return m_begin; }
    CTimeEdit* EndEdit() const { return m_end; }
    QPushButton* OkButton() const { return m_ok; }
    QAbstractButton* Button(int id) const;
    // Why OK is disabled; empty while both entries are valid.
    const QString& ErrorText() const { return m_errorText; }

signals:
    // A valid pair was entered: the composition takes it at once.
    void loopPointsChanged(int begin, int end);

private:
    void AddButton(int id, const char* icon, const QString& tooltip, QLayout* row);
    void OnButton(int id);
    void Check();

    std::function<const CVLDoc*()> m_activeDocument;
    CTimeEdit* m_begin;
    CTimeEdit* m_end;
    QPushButton* m_ok;
    std::map<int, QAbstractButton*> m_buttons;
    QString m_errorText;
    bool m_ready = false; // checks begin once the fields hold the composition's values
};
