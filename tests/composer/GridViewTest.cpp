// The track table: what each in-place edit does to its track, mute and solo by clicking, the column
// commands, and rows that follow the composition's tracks.

#include "RecordingEngine.h"
#include "TestFolders.h"
#include "tests/support/RecordingMessageSink.h"

#include "composer/document/VLDoc.h"
#include "composer/sequencer/GridView.h"
#include "scorekit/options/ComposerOptions.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Lines = std::vector<std::string>;

// A composition of three tracks on channels 0, 1, 2 with its table and headings on screen.
struct Fixture {
    // The order of the members matters. The document is built on the engine, and the table on the
    // document and the options. Destruction runs backwards, so the two views go before the
    // document, and the document before the engine.
    RecordingEngine engine;
    CVLDoc doc{engine, {}};
    ComposerOptions options{"parts"};
    std::unique_ptr<CGridHdrView> headings;
    std::unique_ptr<CGridView> table;

    // A test passes a function here to change the column options. It runs before the table is
    // built, so the table starts with those columns hidden and no toggling is involved.
    explicit Fixture(void (*hide)(ComposerOptions&) = nullptr)
    {
        doc.OnNewDocument();
        // A new document already has one track. A null source adds a fresh track and -1 puts it at
        // the end, which leaves the third track selected.
        doc.AddTrack(nullptr, -1);
        doc.AddTrack(nullptr, -1);
        // Adding tracks marks the document as modified. Cleared here, the flag tells each test
        // whether its own edit changed the composition.
        doc.SetModifiedFlag(false);
        if (hide)
            hide(options);
        headings = std::make_unique<CGridHdrView>(doc);
        table = std::make_unique<CGridView>(doc, options);
        table->SetHeadings(headings.get());
        // As a registered view the table hears of changes in the document, which
        // rowsFollowTheCompositionsTracks relies on. The document gets plain pointers, and the
        // fixture remains the owner.
        doc.AddView(table.get());
        doc.AddView(headings.get());
        // Click aims at the centre of a cell, so every column has to be inside the visible area.
        // 200 pixels is ample for three rows of 20.
        table->resize(table->TableWidth() + 20, 200);
        table->show();
        engine.calls.clear();
    }
    // Only for kinds that are shown: a hidden one has column -1, for which the table returns a
    // null item.
    QTableWidgetItem* Cell(int row, int kind) const { return table->item(row, table->ColumnOf(kind)); }
    // Ends an in-place edit of the cell with `text`, as the grid's editor does.
    void Edit(int row, int kind, const QString& text) const { Cell(row, kind)->setText(text); }
    void Click(int row, int kind) const
    {
        const QRect area = table->visualItemRect(Cell(row, kind));
        // Item views take mouse events on their viewport, and visualItemRect uses the viewport's
        // coordinates, so the click is sent there and not to the table itself.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, area.center());
    }
    bool Checked(int row, int kind) const { return Cell(row, kind)->checkState() == Qt::Checked; }
    CTrack& Track(int row) const { return *doc.GetTrack(row); }
};

} // namespace

class GridViewTest : public QObject {
    Q_OBJECT

private slots:
    // Created once before the first test and kept in a member, so that all the tests share the
    // same folders.
    void initTestCase() { m_folders = std::make_unique<TestFolders>(); }
    void rowsShowTheTracks();
    void volumeAndKeyEdits_data();
    void volumeAndKeyEdits();
    void volumeReachesThePlayingEngine();
    void nameAndChannelEdits();
    void modeEditGivesTheModesInstrument();
    void modeEditWithoutInstrumentColumn();
    void instrumentEdit();
    void soloMutesTheOthersAndSwitchesBack();
    void muteClickSwitchesOneTrack();
    void clickingARowSelectsItsTrack();
    void columnsKeepTheirKindOrder();
    void rowsFollowTheCompositionsTracks();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void GridViewTest::rowsShowTheTracks()
{
    Fixture f;
    QCOMPARE(f.table->rowCount(), 3);
    // 20 pixels a row and 5 extra: 3 * 20 + 5 = 65.
    QCOMPARE(f.table->TableHeight(), 3 * 20 + 5);
    // 5 extra pixels, then the widths of the nine columns from left to right, 530 in all.
    QCOMPARE(f.table->TableWidth(), 5 + 25 + 120 + 50 + 50 + 70 + 80 + 40 + 40 + 50);
    // The position in the map is the column on screen and the value is its kind. With nothing
    // hidden the two are equal.
    QCOMPARE(f.table->ColumnMap(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Track numbers are shown counting from 1, so row 1 reads 2. Channels are shown as stored,
    // from 0, so row 2 also reads 2.
    QCOMPARE(f.Cell(1, kColumnNumber)->text(), QStringLiteral("2"));
    QCOMPARE(f.Cell(1, kColumnName)->text(), QStringLiteral("Harmonium"));
    QCOMPARE(f.Cell(2, kColumnChannel)->text(), QStringLiteral("2"));
    QCOMPARE(f.Cell(0, kColumnVolume)->text(), QStringLiteral("127"));
    QCOMPARE(f.Cell(0, kColumnMode)->text(), QStringLiteral("Melody"));
    QCOMPARE(f.Cell(0, kColumnInstrument)->text(), QStringLiteral("Harmonium"));
    QCOMPARE(f.Cell(0, kColumnMute)->text(), QStringLiteral("M"));
    QCOMPARE(f.Cell(0, kColumnSolo)->text(), QStringLiteral("S"));
    QCOMPARE(f.Cell(0, kColumnKey)->text(), QStringLiteral("+0"));
    // Number, mute and solo cells are not for typing: mute and solo are switched by clicks.
    QVERIFY(!(f.Cell(0, kColumnNumber)->flags() & Qt::ItemIsEditable));
    QVERIFY(!(f.Cell(0, kColumnMute)->flags() & Qt::ItemIsEditable));
    QVERIFY(f.Cell(0, kColumnName)->flags() & Qt::ItemIsEditable);
    QCOMPARE(f.headings->Heading(1), QStringLiteral("Track Name"));
    QCOMPARE(f.headings->Heading(8), QStringLiteral("Key+"));
}

void GridViewTest::volumeAndKeyEdits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    // Qt Test checks each value's type against its column, so the kind is cast to the int declared
    // above. 200 is cut to the top of the range, 127.
    QTest::newRow("volume above the range") << int(kColumnVolume) << "200" << 127 << "127";
    QTest::newRow("volume below the range") << int(kColumnVolume) << "-4" << 0 << "0";
    QTest::newRow("volume not a number") << int(kColumnVolume) << "loud" << 0 << "0";
    // The leading digits count and the rest is dropped, giving 64. Text with no leading number,
    // such as "loud", gives 0 and is not refused. The cell is then rewritten with the stored
    // value.
    QTest::newRow("volume with trailing text") << int(kColumnVolume) << "64 dB" << 64 << "64";
    QTest::newRow("key down") << int(kColumnKey) << "-3" << -3 << "-3";
    QTest::newRow("key up") << int(kColumnKey) << "7" << 7 << "+7";
    QTest::newRow("key zero") << int(kColumnKey) << "0" << 0 << "+0";
    QTest::newRow("key with its sign") << int(kColumnKey) << "+5" << 5 << "+5";
    QTest::newRow("key not a number") << int(kColumnKey) << "x" << 0 << "+0";
}

void GridViewTest::volumeAndKeyEdits()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(QString, shown);
    Fixture f;
    // Starting from 2 makes the rows that expect 0 prove something, since a fresh track is already
    // at 0.
    f.Track(1).m_transpose = 2;
    f.Edit(1, kind, typed);
    // Both fields are brought to int so that one column of expected values serves for volume and
    // key.
    QCOMPARE(kind == kColumnVolume ? int(f.Track(1).m_volume) : f.Track(1).m_transpose, stored);
    QCOMPARE(f.Cell(1, kind)->text(), shown);
    // The volume is stored with the track, the transposition is not.
    QCOMPARE(f.doc.IsModified(), kind == kColumnVolume && stored != 127);
    // The engine is not playing, so even a changed volume is not sent to it.
    QVERIFY(f.engine.calls.empty());
}

void GridViewTest::volumeReachesThePlayingEngine()
{
    Fixture f;
    f.engine.playing = true;
    f.Edit(2, kColumnVolume, QStringLiteral("90"));
    // Channel first, then the volume: row 2 plays on channel 2.
    QCOMPARE(f.engine.calls, (Lines{"volume 2 90"}));
}

void GridViewTest::nameAndChannelEdits()
{
    Fixture f;
    f.Edit(0, kColumnName, QStringLiteral("Lehra"));
    QCOMPARE(f.Track(0).m_name, std::string("Lehra"));
    QVERIFY(f.doc.IsModified());

    f.doc.SetModifiedFlag(false);
    f.Edit(2, kColumnChannel, QStringLiteral("9"));
    QCOMPARE(int(f.Track(2).m_channel), 9);
    // The instrument stays 12 and is already loaded, so it is only selected on the new channel,
    // with no unload or download.
    QCOMPARE(f.engine.calls, (Lines{"program 12 9"}));
    QVERIFY(f.doc.IsModified());

    // The same channel again changes nothing.
    f.doc.SetModifiedFlag(false);
    f.engine.calls.clear();
    // The typed number is compared and not its text: "09" reads as 9, the channel the track
    // already has.
    f.Edit(2, kColumnChannel, QStringLiteral("09"));
    QVERIFY(!f.doc.IsModified());
    QVERIFY(f.engine.calls.empty());
}

void GridViewTest::modeEditGivesTheModesInstrument()
{
    Fixture f;
    f.Edit(1, kColumnMode, QStringLiteral("Percussion"));
    QCOMPARE(int(f.Track(1).m_mode), 1);
    QCOMPARE(int(f.Track(1).m_instrument), 20);
    QCOMPARE(f.Cell(1, kColumnInstrument)->text(), QStringLiteral("Tabla"));
    // The old instrument is released before the new one is loaded, and the new one is selected on
    // the track's channel last.
    QCOMPARE(f.engine.calls, (Lines{"unload 12", "download 20 1", "program 20 1"}));
    QVERIFY(f.doc.IsModified());
}

void GridViewTest::modeEditWithoutInstrumentColumn()
{
    Fixture f([](ComposerOptions& options) {
        // Starts at 1 because the number column, kind 0, is not switched here. It remains as the
        // first column in the map below.
        for (int kind = 1; kind <= 8; ++kind)
            options.ColumnVisible(kind) = kind == kColumnMode;
    });
    QCOMPARE(f.table->ColumnMap(), (std::vector<int>{0, kColumnMode}));
    QCOMPARE(f.table->ColumnOf(kColumnMode), 1);
    QCOMPARE(f.table->TableWidth(), 5 + 25 + 70);
    f.Edit(0, kColumnMode, QStringLiteral("Tanpura"));
    // There is no instrument cell to fill in here, so the new instrument has to reach the track
    // without going through the table's cells.
    QCOMPARE(int(f.Track(0).m_instrument), 11);
    QCOMPARE(f.table->columnCount(), 2);
}

void GridViewTest::instrumentEdit()
{
    Fixture f;
    f.Edit(0, kColumnInstrument, QStringLiteral("Sitar"));
    QCOMPARE(int(f.Track(0).m_instrument), 13);
    QCOMPARE(f.engine.calls, (Lines{"unload 12", "download 13 0", "program 13 0"}));

    // The sink catches the message just by existing, with nothing passed to the document. It is
    // needed only from here on, as the first edit succeeds.
    RecordingMessageSink messages;
    f.engine.calls.clear();
    f.Edit(1, kColumnInstrument, QStringLiteral("Banjo"));
    QCOMPARE(messages.Ids(), std::vector<int>{42030});
    // An unknown name leaves the track on instrument 12 and the engine untouched, while the cell
    // goes on showing what was typed.
    QCOMPARE(int(f.Track(1).m_instrument), 12);
    QCOMPARE(f.Cell(1, kColumnInstrument)->text(), QStringLiteral("Banjo"));
    QVERIFY(f.engine.calls.empty());
}

void GridViewTest::soloMutesTheOthersAndSwitchesBack()
{
    Fixture f;
    f.Click(1, kColumnSolo);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(f.Track(row).m_solo, row == 1 ? 1 : 0);
        // Solo works through the mute fields: soloing row 1 sets the mute of rows 0 and 2, and
        // their mute cells show it.
        QCOMPARE(f.Track(row).m_mute, row == 1 ? 0 : 1);
        QCOMPARE(f.Checked(row, kColumnSolo), row == 1);
        QCOMPARE(f.Checked(row, kColumnMute), row != 1);
    }
    f.Click(1, kColumnSolo);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(f.Track(row).m_solo, 0);
        // The second click on the same cell clears every mute as well, not just the solo.
        QCOMPARE(f.Track(row).m_mute, 0);
        QVERIFY(!f.Checked(row, kColumnMute));
        QVERIFY(!f.Checked(row, kColumnSolo));
    }
    // Neither mute nor solo counts as a change to the composition.
    QVERIFY(!f.doc.IsModified());
}

void GridViewTest::muteClickSwitchesOneTrack()
{
    Fixture f;
    f.Click(2, kColumnMute);
    QCOMPARE(f.Track(2).m_mute, 1);
    QVERIFY(f.Checked(2, kColumnMute));
    QCOMPARE(f.Track(0).m_mute, 0);
    f.Click(2, kColumnMute);
    QCOMPARE(f.Track(2).m_mute, 0);
}

void GridViewTest::clickingARowSelectsItsTrack()
{
    Fixture f;
    // The track added last is the selected one, so the click on row 0 is a real change.
    QCOMPARE(f.doc.GetCurrentTrackIndex(), 2);
    f.Click(0, kColumnNumber);
    QCOMPARE(f.doc.GetCurrentTrackIndex(), 0);
    // This click also puts the table's focus in the volume column, which the last check expects to
    // be kept.
    f.Click(1, kColumnVolume);
    QCOMPARE(f.doc.GetCurrentTrackIndex(), 1);
    // A selection made elsewhere moves the table's focus to that row, in the same column.
    f.doc.SetCurrentTrack(2);
    QCOMPARE(f.table->currentRow(), 2);
    QCOMPARE(f.table->currentColumn(), f.table->ColumnOf(kColumnVolume));
}

void GridViewTest::columnsKeepTheirKindOrder()
{
    Fixture f;
    f.table->ToggleColumn(kColumnMute);
    f.table->ToggleColumn(kColumnSolo);
    // The toggle is written to the fixture's own options, so the table works on that object and
    // not on a copy.
    QCOMPARE(f.options.ColumnVisible(kColumnMute), 0);
    QCOMPARE(f.table->ColumnOf(kColumnSolo), -1);
    const int narrow = f.table->TableWidth();
    // Shown again in the opposite order on purpose. Solo returns first and takes column 6, then
    // mute goes in before it and pushes it to 7, because the order of the kinds decides.
    f.table->ToggleColumn(kColumnSolo);
    f.table->ToggleColumn(kColumnMute);
    QCOMPARE(f.table->ColumnOf(kColumnMute), 6);
    QCOMPARE(f.table->ColumnOf(kColumnSolo), 7);
    // Both columns are back, each 40 wide: 2 * 40 = 80.
    QCOMPARE(f.table->TableWidth(), narrow + 80);
    QCOMPARE(f.headings->columnCount(), 9);
    QCOMPARE(f.headings->Heading(6), QStringLiteral("Mute"));
    QCOMPARE(f.headings->Heading(7), QStringLiteral("Solo"));
    QVERIFY(f.Cell(1, kColumnMute));
    // The returned column is filled for the existing tracks too, not just added empty.
    QCOMPARE(f.Cell(1, kColumnSolo)->text(), QStringLiteral("S"));

    // A column shown by its command is headed by the command's word.
    f.table->ToggleColumn(kColumnName);
    // Hidden and shown again, the column is headed "Name" and no longer the "Track Name" it had at
    // first.
    f.table->ToggleColumn(kColumnName);
    QCOMPARE(f.headings->Heading(1), QStringLiteral("Name"));
    QCOMPARE(f.Cell(0, kColumnName)->text(), QStringLiteral("Harmonium"));
}

void GridViewTest::rowsFollowTheCompositionsTracks()
{
    Fixture f;
    f.doc.SetCurrentTrack(0);
    CTrack copy(f.Track(0));
    copy.SetName("Copy");
    // Inserted in the middle, at index 1, so the two later tracks move down a row and the last one
    // is renumbered from 3 to 4. The new track also becomes the selected row.
    QCOMPARE(f.doc.AddTrack(&copy, 1), 1);
    QCOMPARE(f.table->rowCount(), 4);
    QCOMPARE(f.Cell(1, kColumnName)->text(), QStringLiteral("Copy"));
    QCOMPARE(f.Cell(3, kColumnNumber)->text(), QStringLiteral("4"));
    QCOMPARE(f.table->currentRow(), 1);

    f.doc.RemoveTrack(0, true);
    QCOMPARE(f.table->rowCount(), 3);
    // With the first track gone the copy moves up to row 0, and the numbers run from 1 to 3 again.
    QCOMPARE(f.Cell(0, kColumnName)->text(), QStringLiteral("Copy"));
    QCOMPARE(f.Cell(2, kColumnNumber)->text(), QStringLiteral("3"));
    QCOMPARE(f.table->TableHeight(), 65);
}

QTEST_MAIN(GridViewTest)
#include "GridViewTest.moc"
