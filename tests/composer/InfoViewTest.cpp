// The File Info form: what it shows of the information record, how edits reach the record and the
// modified flag, the taal list with custom taals, and the number pane.

#include "RecordingEngine.h"
#include "TestFolders.h"
#include "tests/support/RecordingMessageSink.h"

#include "composer/document/PlaybackSettings.h"
#include "composer/document/VLDoc.h"
#include "composer/frame/InfoView.h"
#include "widgets/NoteEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Members are destroyed in reverse order, so the view goes before the playback settings and the
// document it was built on, and the document before its engine. Keep the view last.
struct Fixture {
    RecordingEngine engine;
    CVLDoc doc{engine, {}};
    PlaybackSettings playback;
    std::unique_ptr<CInfoView> view;

    // `prepare` changes the new record before the view exists, so the form's first fill already
    // shows it. It is a plain function pointer, so a lambda passed here cannot capture anything.
    explicit Fixture(void (*prepare)(CVLFileInfo&) = nullptr)
    {
        doc.OnNewDocument();
        if (prepare)
            prepare(doc.GetInfo());
        view = std::make_unique<CInfoView>(doc, playback);
        doc.AddView(view.get());
    }
    CVLFileInfo& Info() { return doc.GetInfo(); }
    QComboBox* Taal() { return view->TaalBox(); }
    void EnterTaal(const QString& text)
    {
        // setText() only fills the line; the Return key then submits it. The combo box has to be
        // editable, or lineEdit() would be null.
        Taal()->lineEdit()->setText(text);
        QTest::keyClick(Taal()->lineEdit(), Qt::Key_Return);
    }
    void TypeInto(QLineEdit* edit, const QString& text)
    {
        // Selecting everything first makes insert() replace the old text: "90" over "120" gives
        // "90", not "12090".
        edit->selectAll();
        edit->insert(text);
    }
};

} // namespace

class InfoViewTest : public QObject {
    Q_OBJECT

private slots:
    // The folders are in place before the first Fixture, and m_folders keeps them until the test
    // object goes.
    void initTestCase() { m_folders = std::make_unique<TestFolders>(); }
    void fillShowsTheRecord();
    void recordTaalIsSelectedOrAdded_data();
    void recordTaalIsSelectedOrAdded();
    void choosingATaalSetsTheBeats();
    void customTaalOnEnter_data();
    void customTaalOnEnter();
    void textEditsMarkModifiedOnlyWhenChanged();
    void tempoEdits();
    void keyEdit();
    void numberPaneShowsTheSelectedTrack();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void InfoViewTest::fillShowsTheRecord()
{
    Fixture f([](CVLFileInfo& info) {
        info.m_title = "Yaman";
        info.m_tempo = 96.5f;
        info.m_tanpuraTempo = 60.0f;
        info.m_key = 62;
        info.m_comments = "alap\njor";
    });
    QCOMPARE(f.view->TitleEdit()->text(), QStringLiteral("Yaman"));
    QCOMPARE(f.view->MainTempoEdit()->text(), QStringLiteral("96.5"));
    QCOMPARE(f.view->TanpuraTempoEdit()->text(), QStringLiteral("60"));
    // The octave is the key divided by 12 and the name comes from the remainder: 62 is 5 * 12 + 2,
    // so D5.
    QCOMPARE(f.view->KeyEdit()->text(), QStringLiteral("D5"));
    QCOMPARE(f.view->CommentsEdit()->toPlainText(), QStringLiteral("alap\njor"));
    QCOMPARE(f.Taal()->itemText(1), QStringLiteral("Tritaal (16)"));
    QCOMPARE(f.Taal()->itemData(1).toInt(), 16);
    QCOMPARE(f.Taal()->itemText(10), QStringLiteral("Ada Choutaal (14)"));
    QCOMPARE(f.view->TitleEdit()->toolTip(), QStringLiteral("Descriptive name for the composition"));
    QCOMPARE(f.Taal()->toolTip(), QStringLiteral("Select Taal (rhythm) of the composition"));
    // The view hands the composition's tempos to the playback settings.
    QCOMPARE(f.playback.mainTempo, 96.5f);
    QCOMPARE(f.playback.tanpuraTempo, 60.0f);
    QVERIFY(!f.doc.IsModified());
}

void InfoViewTest::recordTaalIsSelectedOrAdded_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("beats");
    // The list has 11 entries of its own, 0 to 10, so index 11 with a count of 12 means that one
    // was added for the record.
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("count");
    QTest::newRow("a listed taal") << "Tritaal (16)" << 16 << 1 << 11;
    // Name and beats must both match: the listed "Tritaal (16)" stands for 16 beats, so the
    // record's 12 need a second entry with the same text.
    QTest::newRow("a listed name with other beats") << "Tritaal (16)" << 12 << 11 << 12;
    QTest::newRow("a name of its own") << "Keherwa (8)" << 8 << 11 << 12;
}

void InfoViewTest::recordTaalIsSelectedOrAdded()
{
    QFETCH(QString, name);
    QFETCH(int, beats);
    QFETCH(int, selected);
    QFETCH(int, count);
    // The lambda cannot capture, so the row's values reach it through statics, which are set again
    // for each row before the Fixture calls it.
    static QString s_name;
    static int s_beats;
    s_name = name;
    s_beats = beats;
    Fixture f([](CVLFileInfo& info) {
        info.m_taalName = s_name.toStdString();
        info.m_beatsPerCycle = s_beats;
    });
    QCOMPARE(f.Taal()->currentIndex(), selected);
    QCOMPARE(f.Taal()->count(), count);
    QCOMPARE(f.Taal()->currentText(), name);
    QCOMPARE(f.Taal()->currentData().toInt(), beats);
}

void InfoViewTest::choosingATaalSetsTheBeats()
{
    Fixture f;
    f.Taal()->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // test emits it itself.
    emit f.Taal()->activated(2);
    QCOMPARE(f.Info().m_beatsPerCycle, 12);
    QCOMPARE(f.Info().m_taalName, std::string("Ektaal (12)"));
    QVERIFY(f.doc.IsModified());
}

void InfoViewTest::customTaalOnEnter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("beats"); // 0: refused, the record's taal selected again
    // The beats are the number that opens the parentheses, and words may follow it; the rows
    // accept 1000 and refuse 0 and 1001.
    QTest::newRow("name and beats") << "Jhaptaal (10)" << 10;
    QTest::newRow("beats with words") << "Chautaal (12 matras)" << 12;
    QTest::newRow("the most beats") << "Long (1000)" << 1000;
    QTest::newRow("no parentheses") << "Jhaptaal" << 0;
    QTest::newRow("nothing inside") << "Jhaptaal ()" << 0;
    QTest::newRow("zero beats") << "Jhaptaal (0)" << 0;
    QTest::newRow("too many beats") << "Jhaptaal (1001)" << 0;
    QTest::newRow("no number first") << "Jhaptaal (ten)" << 0;
}

void InfoViewTest::customTaalOnEnter()
{
    QFETCH(QString, typed);
    QFETCH(int, beats);
    Fixture f([](CVLFileInfo& info) {
        info.m_taalName = "Rupak (7)";
        info.m_beatsPerCycle = 7;
    });
    // Counted after the fill, so an entry the view may have added for the record's own taal is not
    // taken for the typed one.
    const int count = f.Taal()->count();
    f.EnterTaal(typed);
    if (beats) {
        QCOMPARE(f.Taal()->count(), count + 1);
        QCOMPARE(f.Taal()->currentText(), typed);
        QCOMPARE(f.Info().m_beatsPerCycle, beats);
        QCOMPARE(f.Info().m_taalName, typed.toStdString());
        QVERIFY(f.doc.IsModified());
    } else {
        QCOMPARE(f.Taal()->count(), count);
        QCOMPARE(f.Taal()->currentText(), QStringLiteral("Rupak (7)"));
        QCOMPARE(f.Info().m_beatsPerCycle, 7);
        QVERIFY(!f.doc.IsModified());
    }
}

void InfoViewTest::textEditsMarkModifiedOnlyWhenChanged()
{
    Fixture f;
    f.view->TitleEdit()->setText(QStringLiteral("New composition"));
    QVERIFY(!f.doc.IsModified());
    f.TypeInto(f.view->TitleEdit(), QStringLiteral("Bhairavi"));
    QCOMPARE(f.Info().m_title, std::string("Bhairavi"));
    QVERIFY(f.doc.IsModified());
    f.doc.SetModifiedFlag(false);
    f.view->CommentsEdit()->setPlainText(QStringLiteral("drut"));
    QCOMPARE(f.Info().m_comments, std::string("drut"));
    QVERIFY(f.doc.IsModified());
}

void InfoViewTest::tempoEdits()
{
    RecordingMessageSink messages;
    Fixture f;
    f.TypeInto(f.view->MainTempoEdit(), QStringLiteral("90"));
    QCOMPARE(f.Info().m_tempo, 90.0f);
    QVERIFY(f.doc.IsModified());
    // The playing tempo stays as it was.
    QCOMPARE(f.playback.mainTempo, 120.0f);

    // A text the file could not hold is refused when the field is left.
    f.TypeInto(f.view->TanpuraTempoEdit(), QStringLiteral("2000"));
    // Before the field is left, the record keeps its 120 and no message appears; both the message
    // and the return to the old text wait for editingFinished().
    QCOMPARE(f.Info().m_tanpuraTempo, 120.0f);
    QVERIFY(messages.Ids().empty());
    emit f.view->TanpuraTempoEdit()->editingFinished();
    QCOMPARE(messages.Ids(), std::vector<int>{0});
    QCOMPARE(f.view->TanpuraTempoEdit()->text(), QStringLiteral("120"));
    f.TypeInto(f.view->MainTempoEdit(), QStringLiteral("fast"));
    emit f.view->MainTempoEdit()->editingFinished();
    // The field falls back to the last accepted tempo, 90 from the edit above, and not to the 120
    // it started with.
    QCOMPARE(f.view->MainTempoEdit()->text(), QStringLiteral("90"));
    QCOMPARE(f.Info().m_tempo, 90.0f);
}

void InfoViewTest::keyEdit()
{
    Fixture f;
    QCOMPARE(f.view->KeyEdit()->text(), QStringLiteral("C#5"));
    // The key field is a widget around a line edit, so typing has to go to that child.
    QLineEdit* line = f.view->KeyEdit()->findChild<QLineEdit*>();
    line->selectAll();
    line->insert(QStringLiteral("D#4"));
    QCOMPARE(f.Info().m_key, 51);
    QVERIFY(f.doc.IsModified());
    f.doc.SetModifiedFlag(false);
    line->selectAll();
    // H is no note name here, so neither the key nor the flag just cleared may change.
    line->insert(QStringLiteral("H4"));
    QCOMPARE(f.Info().m_key, 51);
    QVERIFY(!f.doc.IsModified());
}

void InfoViewTest::numberPaneShowsTheSelectedTrack()
{
    Fixture f;
    CNumView pane(f.doc);
    f.doc.AddView(&pane);
    f.doc.AddTrack(nullptr, -1);
    f.doc.AddTrack(nullptr, -1);
    // The pane counts from one: track index 2 shows as 3, and -1, no track selected, as 0.
    QCOMPARE(pane.Text(), QStringLiteral("3"));
    f.doc.SetCurrentTrack(-1);
    QCOMPARE(pane.Text(), QStringLiteral("0"));
}

QTEST_MAIN(InfoViewTest)
#include "InfoViewTest.moc"
