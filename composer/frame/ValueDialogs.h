#pragma once
// The dialogs that ask for one value: a shift in time, a time to go to, a stretch percentage, a
// transposition, a velocity change, and the criteria of a note search. Each only collects the value;
// the caller applies it after OK.

#include "composer/frame/ValidatingDialog.h"

#include <string>

class CNoteEdit;
class CNumEdit;
class CTimeEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;

// "Slide": a shift by a length, earlier (a leading minus) or later.
class CSlideDlg : public CValidatingDialog {
    Q_OBJECT

public:
    CSlideDlg(QWidget* parent, int ticksPerMeasure);
    int Shift() const { return m_shift; }
    CTimeEdit* TimeField() const { return m_time; }

private:
    CTimeEdit* m_time;
    int m_shift = 0;
};

// "Go to Time": a position; the last valid one counts.
class CGoToTimeDlg : public CValidatingDialog {
    Q_OBJECT

public:
    CGoToTimeDlg(QWidget* parent, int ticksPerMeasure, int time);
    int Time() const { return m_result; }
    CTimeEdit* TimeField() const { return m_time; }

private:
    CTimeEdit* m_time;
    int m_result;
};

// "Time-Stretch": a percentage from 1 to 10000.
class CTimeStretchDlg : public CValidatingDialog {
    Q_OBJECT

public:
    explicit CTimeStretchDlg(QWidget* parent);
    float Percentage() const { return m_percentage; }
    CNumEdit* NumberField() const { return m_number; }

private:
    CNumEdit* m_number;
    float m_percentage = 100.0f;
};

// "Track Transpose": semitones, -24 to 24.
class CTrackTransposeDlg : public CValidatingDialog {
    Q_OBJECT

public:
    explicit CTrackTransposeDlg(QWidget* parent);
    int Semitones() const { return m_semitones; }
    CNumEdit* NumberField() const { return m_number; }

private:
    CNumEdit* m_number;
    int m_semitones = 0;
};

// "Change Velocity": a percentage, returned as a factor.
class CChangeVelocityDlg : public CValidatingDialog {
    Q_OBJECT

public:
    explicit CChangeVelocityDlg(QWidget* parent);
    float Factor() const { return m_factor; }
    CNumEdit* NumberField() const { return m_number; }

private:
    CNumEdit* m_number;
    float m_factor = 1.0f;
};

// What a note search looks for; kept by its owner between searches.
struct FindNoteCriteria {
    std::string name;          // empty: any name
    int key = 61;              // 128: any key
    int velocity = 0;          // 0: any velocity
    int startTime = 0;
    std::string startRelation; // "", "=", ">=", "<=" or "around"
    int endTime = 0;
    std::string endRelation;
    bool wrap = false;
    bool notSet = true;        // no search has been asked for yet
};

// "Find Note": the criteria of a search, written back into the record on Find.
class CFindNoteDlg : public CValidatingDialog {
    Q_OBJECT

public:
    static constexpr const char* kRelations[] = {"", "=", ">=", "<=", "around"};

    CFindNoteDlg(QWidget* parent, FindNoteCriteria* criteria, int ticksPerMeasure);

    CTimeEdit* StartTimeField() const { return m_startTime; }
    CTimeEdit* EndTimeField() const { return m_endTime; }
    QComboBox* StartRelation() const { return m_startRelation; }
    QComboBox* EndRelation() const { return m_endRelation; }
    CNoteEdit* KeyField() const { return m_key; }

    void accept() override;

private:
    void EnableTimes();
    void CheckTimes();

    FindNoteCriteria* m_criteria;
    QLineEdit* m_name;
    CNoteEdit* m_key;
    CNumEdit* m_velocity;
    QComboBox* m_startRelation;
    CTimeEdit* m_startTime;
    QComboBox* m_endRelation;
    CTimeEdit* m_endTime;
    QCheckBox* m_wrap;
};
