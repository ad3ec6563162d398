#pragma once
// The File Info window: the composition's information record as a form (title, author, company,
// copyright, comments, the two tempos, the taal and the key). Edits go into the record at once and
// mark the composition modified when they change it. Also the number pane of the piano-roll window.

#include "composer/document/VLView.h"
#include "composer/frame/ChildFrame.h"

#include <QWidget>

class CNoteEdit;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
struct PlaybackSettings;

class CInfoView : public QWidget, public CVLView {
    Q_OBJECT

public:
    // The taals offered in the list: name resource and beats per cycle.
    struct TaalEntry {
        int nameString;
        int beats;
    };
    static const TaalEntry kTaals[11];

    CInfoView(CVLDoc& document, PlaybackSettings& playback, QWidget* parent = nullptr);

    QWidget* ViewWidget() override { return this; }
    void OnCompositionReplaced() override { InitialUpdate(); }
    void OnUpdate(CVLView*) override { Fill(); }

    // Copies every control into the record once more (the window is closing).
    void ReadControls();

    QLineEdit* TitleEdit() const { return m_title; }
    QLineEdit* MainTempoEdit() const { return m_mainTempo; }
    QLineEdit* TanpuraTempoEdit() const { return m_tanpuraTempo; }
    QComboBox* TaalBox() const { return m_taal; }
    CNoteEdit* KeyEdit() const { return m_key; }
    QPlainTextEdit* CommentsEdit() const { return m_comments; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitialUpdate();
    void Fill();
    void SelectRecordTaal();
    void OnTextEdited();
    // A tempo field's text is taken when it is a number the file format holds; `leaving` reports
    // another text and shows the record's value again.
    void OnTempoEdited(QLineEdit* edit, float& tempo, bool leaving);
    void OnTaalChosen(int index);
    void OnTaalEntered();
    void OnKeyChecked(bool valid);
    void TaalChanged();

    PlaybackSettings& m_playback;
    QLineEdit* m_title;
    QLineEdit* m_author;
    QLineEdit* m_company;
    QLineEdit* m_copyright;
    QLineEdit* m_mainTempo;
    QLineEdit* m_tanpuraTempo;
    QComboBox* m_taal;
    CNoteEdit* m_key;
    QPlainTextEdit* m_comments;
    bool m_filling = false;
    bool m_ready = false;
};

// The child window of the information view: placed at the top left, of the form's own size.
class CInfoViewFrame : public CChildFrame {
    Q_OBJECT

public:
    CInfoViewFrame(CMainFrame& mainFrame, CVLDoc& document);
    CInfoView* View() const { return m_view; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CInfoView* m_view;
};

// The pane in the corner of the piano-roll window: the number of the selected track, counted from 1
// (0 when none is selected).
class CNumView : public QWidget, public CVLView {
    Q_OBJECT

public:
    explicit CNumView(CVLDoc& document, QWidget* parent = nullptr);
    QWidget* ViewWidget() override { return this; }
    void OnCurrentTrackChanged(int, int) override { update(); }
    QString Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
