/*
 * Shows the composition's tracks as an editable table, one row for each track, with a separate
 * one-row table for the headings. m_columnMap links table columns to column kinds, so hidden
 * columns drop out without touching the code for each kind. Changes in the document arrive through
 * the handlers for tracks and are written by WriteCell; edits by the user arrive in OnEndEdit,
 * which checks them, stores them in the track and tells the engine or the document where needed.
 * Both paths touch the same cells, so m_filling marks the program's own writes and keeps them from
 * being taken for edits.
 */
#include "GridView.h"

#include "composer/document/VLDoc.h"
#include "composer/engine/ComposerEngine.h"
#include "interfaces/framework/Messages.h"
#include "interfaces/sharedtab/Instruments.h"
#include "interfaces/sharedtab/TrackModes.h"
#include "scorekit/model/Track.h"
#include "scorekit/options/ComposerOptions.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QStyledItemDelegate>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr int kInvalidInstrumentString = 42030;
// The choices of a drop-down cell, as a QStringList; cells without it are edited as text.
constexpr int kOptionsRole = Qt::UserRole + 1;

// The number at the start of a text as the C library reads it (blanks, a sign, digits); 0 for a text
// that does not start with one.
int LeadingInteger(const QString& text)
{
    const std::string bytes = text.toStdString();
    const long value = std::strtol(bytes.c_str(), nullptr, 10);
    // Where long is wider than int, a plain cast would wrap: 99999999999 becomes 2147483647 here
    // instead of an unrelated number.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// Zero and positive values carry a plus sign, so 5 gives "+5", 0 gives "+0" and -3 gives "-3".
// LeadingInteger reads all of these back, since it accepts a sign.
QString KeyText(int transpose) { return transpose >= 0 ? QStringLiteral("+%1").arg(transpose) : QString::number(transpose); }

QStringList ChannelOptions()
{
    QStringList options;
    for (int channel = 0; channel < 16; ++channel)
        options << QString::number(channel);
    return options;
}

QStringList ModeOptions()
{
    QStringList options;
    // Counts through the modes, so the constants from kModeMelody to kModeTanpura must stay
    // consecutive.
    for (int mode = kModeMelody; mode <= kModeTanpura; ++mode)
        options << QString::fromStdString(Mode2Str(mode));
    return options;
}

// The choices depend on the track's mode, so an instrument cell has to be written again after the
// mode changes.
QStringList InstrumentOptions(int mode)
{
    std::vector<std::string> names;
    GetInstrList(mode, names);
    QStringList options;
    for (const std::string& name : names)
        options << QString::fromStdString(name);
    return options;
}

// Drop-down cells get a list of their choices, which ends the edit as soon as one is chosen; the
// other editable cells a line of text.
class TrackCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // WriteCell stores the choices in the cell itself, so the delegate needs to know nothing
        // about column kinds.
        const QStringList options = index.data(kOptionsRole).toStringList();
        if (options.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* list = new QComboBox(parent);
        list->addItems(options);
        // Qt sends `activated` only for a choice by the user, so setting the current text in
        // setEditorData does not end the edit. The value is committed before the editor closes,
        // because closing alone would drop it.
        connect(list, &QComboBox::activated, this, [this, list] {
            // createEditor is const while the two signals are not, hence the cast.
            auto* self = const_cast<TrackCellDelegate*>(this);
            emit self->commitData(list);
            emit self->closeEditor(list);
        });
        return list;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            // Must come before the popup opens, so that the list starts at the cell's present
            // value. A text that is not among the choices leaves the selection as it was.
            list->setCurrentText(index.data().toString());
            list->showPopup();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* list = qobject_cast<QComboBox*>(editor)) {
            // Setting the model's data makes the table report itemChanged, which leads to
            // CGridView::OnEndEdit.
            model->setData(index, list->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// Used for the track table and for the headings, so that both have the same metrics and their
// columns line up.
void SetUpGrid(QTableWidget& grid)
{
    grid.horizontalHeader()->hide();
    grid.verticalHeader()->hide();
    // Without this the style's own minimum could widen narrow columns or rows beyond the sizes set
    // here.
    grid.horizontalHeader()->setMinimumSectionSize(1);
    grid.verticalHeader()->setMinimumSectionSize(1);
    grid.verticalHeader()->setDefaultSectionSize(kTrackRowHeight);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setSelectionBehavior(QAbstractItemView::SelectItems);
    QPalette palette = grid.palette();
    palette.setColor(QPalette::Base, Qt::white);
    grid.setPalette(palette);
    // The columns have fixed widths in pixels: a small font lets their texts fit.
    QFont font = grid.font();
    font.setPixelSize(11);
    grid.setFont(font);
}

} // namespace

CGridView::CGridView(CVLDoc& document, ComposerOptions& options, QWidget* parent)
    : QTableWidget(parent), CVLView(document), m_options(options)
{
    setObjectName(QStringLiteral("trackTable"));
    SetUpGrid(*this);
    setItemDelegate(new TrackCellDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QTableWidget::itemChanged, this, &CGridView::OnEndEdit);
    connect(this, &QTableWidget::cellClicked, this, &CGridView::OnCellClick);
    // Moving within a row is no change of track, and a move made while m_filling is set came from
    // the document, so neither is sent back to it.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (!m_filling && row >= 0 && row != previousRow)
            GetDocument()->SetCurrentTrack(row);
    });
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowColumnMenu(viewport()->mapToGlobal(position)); });
    // The columns come first: FillRows writes its cells by way of m_columnMap, which is empty
    // until LayoutColumns has run.
    LayoutColumns();
    FillRows();
}

// Lays the columns out again so that the headings get their count, widths and texts. Each call
// with a view adds a connection, so call it once for a given view.
void CGridView::SetHeadings(CGridHdrView* headings)
{
    m_headings = headings;
    LayoutColumns();
    if (m_headings)
        connect(m_headings, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& position) { ShowColumnMenu(m_headings->viewport()->mapToGlobal(position)); });
}

// The number column cannot be hidden. RenumberRows relies on this when it uses ColumnOf without a
// test, and so does OnEndEdit when it refuses column 0.
bool CGridView::IsColumnShown(int kind) const { return kind == kColumnNumber || m_options.ColumnVisible(kind) != 0; }

// Turns a kind into its present table column, or -1 while it is hidden.
int CGridView::ColumnOf(int kind) const
{
    const auto found = std::find(m_columnMap.begin(), m_columnMap.end(), kind);
    return found == m_columnMap.end() ? -1 : static_cast<int>(found - m_columnMap.begin());
}

// Builds the map in ascending order of kind; the index is the table column and the value the kind.
// With kinds 0, 1 and 3 shown it holds {0, 1, 3}, so ColumnOf(3) is 2 and ColumnOf(2) is -1.
// ToggleColumn depends on this order.
void CGridView::LayoutColumns()
{
    m_columnMap.clear();
    // The total starts 5 pixels above the sum of the columns: widths of 40 and 60 give 105.
    m_tableWidth = 5;
    for (int kind = 0; kind < kColumnKinds; ++kind)
        if (IsColumnShown(kind)) {
            m_columnMap.push_back(kind);
            m_tableWidth += kTrackColumns[static_cast<std::size_t>(kind)].width;
        }
    const int columns = static_cast<int>(m_columnMap.size());
    setColumnCount(columns);
    if (m_headings)
        m_headings->setColumnCount(columns);
    for (int column = 0; column < columns; ++column) {
        const TrackColumnInfo& info = kTrackColumns[static_cast<std::size_t>(m_columnMap[static_cast<std::size_t>(column)])];
        setColumnWidth(column, info.width);
        if (m_headings) {
            m_headings->setColumnWidth(column, info.width);
            auto* heading = new QTableWidgetItem(QString::fromUtf8(info.heading));
            heading->setTextAlignment(Qt::AlignCenter);
            heading->setFlags(Qt::ItemIsEnabled);
            m_headings->setItem(0, column, heading);
        }
    }
    Resized();
}

void CGridView::FillRows()
{
    m_filling = true;
    // Removing rows can move the current cell, which must not change the document's current track;
    // hence the flag around it.
    setRowCount(0);
    m_filling = false;
    const CompositionDocument& core = GetDocument()->Core();
    for (int row = 0; row < core.GetNumTracks(); ++row)
        InsertTrackRow(row, *core.GetTrack(row));
    OnCurrentTrackChanged(-1, core.GetCurrentTrackIndex());
}

void CGridView::InsertTrackRow(int row, const CTrack& track)
{
    m_filling = true;
    // A row past the end is appended and a negative one goes to the top.
    row = std::clamp(row, 0, rowCount());
    insertRow(row);
    setRowHeight(row, kTrackRowHeight);
    // Cleared before the cells are written, because SetCell sets and clears the flag itself. It is
    // a plain bool, not a counter, so it cannot be held across a call to SetCell.
    m_filling = false;
    FillTrackRow(track, row);
    // The new row got its number from FillTrackRow; only those below have moved. Inserting at row
    // 2 of five rows renumbers rows 3 to 5 as 4 to 6.
    RenumberRows(row + 1);
}

// Leaves the row numbers as they are; OnTrackRemoved corrects them afterwards.
void CGridView::DeleteTrackRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_filling = true;
    removeRow(row);
    m_filling = false;
}

void CGridView::RenumberRows(int from)
{
    const int column = ColumnOf(kColumnNumber);
    for (int row = std::max(from, 0); row < rowCount(); ++row)
        SetCell(row, column, QString::number(row + 1), false, Qt::AlignCenter);
}

void CGridView::FillTrackRow(const CTrack& track, int row)
{
    for (const int kind : m_columnMap)
        WriteCell(track, row, kind);
}

// Creates the cell if it is not there yet, otherwise reuses it. Text, alignment and flags each
// make the table report a change, so all of them are set under m_filling.
void CGridView::SetCell(int row, int column, const QString& text, bool editable, Qt::Alignment alignment)
{
    m_filling = true;
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(row, column, cell);
    }
    cell->setText(text);
    cell->setTextAlignment(alignment | Qt::AlignVCenter);
    cell->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                            : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_filling = false;
}

// The cell is not made user-checkable, so Qt draws the box but does not toggle it; a click goes
// through OnCellClick to the track, and the box follows the track.
void CGridView::SetCheckCell(int row, int column, bool checked, const QString& label)
{
    SetCell(row, column, label, false, Qt::AlignLeft);
    m_filling = true;
    item(row, column)->setData(Qt::CheckStateRole, checked ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
}

// The one place that turns a track's field into a cell. A hidden kind is skipped, so callers need
// not ask whether it is shown.
void CGridView::WriteCell(const CTrack& track, int row, int kind)
{
    const int column = ColumnOf(kind);
    if (column < 0)
        return;
    // Call this only after SetCell for the same cell, which makes sure that the item exists.
    const auto options = [this, row, column](const QStringList& choices) {
        m_filling = true;
        item(row, column)->setData(kOptionsRole, choices);
        m_filling = false;
    };
    switch (kind) {
    case kColumnNumber:
        SetCell(row, column, QString::number(row + 1), false, Qt::AlignCenter);
        m_filling = true;
        item(row, column)->setBackground(palette().button());
        m_filling = false;
        break;
    case kColumnName:
        SetCell(row, column, QString::fromStdString(track.m_name), true, Qt::AlignLeft);
        break;
    case kColumnChannel:
        SetCell(row, column, QString::number(track.m_channel), true, Qt::AlignLeft);
        options(ChannelOptions());
        break;
    case kColumnVolume:
        SetCell(row, column, QString::number(track.m_volume), true, Qt::AlignCenter);
        break;
    case kColumnMode:
        SetCell(row, column, QString::fromStdString(Mode2Str(track.m_mode)), true, Qt::AlignLeft);
        options(ModeOptions());
        break;
    case kColumnInstrument:
        SetCell(row, column, QString::fromStdString(GetInstrumentName(track.m_instrument)), true, Qt::AlignLeft);
        options(InstrumentOptions(track.m_mode));
        break;
    case kColumnMute:
        SetCheckCell(row, column, track.m_mute != 0, QStringLiteral("M"));
        break;
    case kColumnSolo:
        SetCheckCell(row, column, track.m_solo != 0, QStringLiteral("S"));
        break;
    case kColumnKey:
        SetCell(row, column, KeyText(track.m_transpose), true, Qt::AlignCenter);
        break;
    default:
        break;
    }
}

void CGridView::ToggleColumn(int kind)
{
    if (kind < kColumnName || kind >= kColumnKinds)
        return;
    const TrackColumnInfo& info = kTrackColumns[static_cast<std::size_t>(kind)];
    // A reference into the options, so the flip below changes the stored setting itself.
    std::int32_t& shown = m_options.ColumnVisible(kind);
    shown = shown ? 0 : 1;
    if (shown) {
        // The new column goes after the shown kinds with lower numbers: with {0, 1, 4} shown, kind
        // 3 is inserted at column 2 and the map becomes {0, 1, 3, 4}.
        const int column = static_cast<int>(std::count_if(m_columnMap.begin(), m_columnMap.end(),
                                                          [kind](int other) { return other < kind; }));
        m_filling = true;
        insertColumn(column);
        setColumnWidth(column, info.width);
        m_filling = false;
        // The map has to know the column before WriteCell is called, or ColumnOf would give -1 and
        // the cells would stay empty.
        m_columnMap.insert(m_columnMap.begin() + column, kind);
        m_tableWidth += info.width;
        const CompositionDocument& core = GetDocument()->Core();
        // Bounded by both counts, in case the table and the document differ in length at this
        // moment.
        for (int row = 0; row < rowCount() && row < core.GetNumTracks(); ++row)
            WriteCell(*core.GetTrack(row), row, kind);
        if (m_headings) {
            m_headings->insertColumn(column);
            m_headings->setColumnWidth(column, info.width);
            auto* heading = new QTableWidgetItem(QString::fromUtf8(info.commandWord));
            heading->setTextAlignment(Qt::AlignCenter);
            heading->setFlags(Qt::ItemIsEnabled);
            m_headings->setItem(0, column, heading);
        }
    } else {
        // Looked up while the kind is still in the map; the entry is erased only after the table
        // column is gone.
        const int column = ColumnOf(kind);
        if (column < 0)
            return;
        m_filling = true;
        removeColumn(column);
        m_filling = false;
        if (m_headings)
            m_headings->removeColumn(column);
        m_columnMap.erase(m_columnMap.begin() + column);
        m_tableWidth -= info.width;
    }
    Resized();
}

// Keeps the table and its headings at the same minimum width and passes the new width on to
// whoever lays them out.
void CGridView::Resized()
{
    setMinimumWidth(m_tableWidth);
    if (m_headings)
        m_headings->setMinimumWidth(m_tableWidth);
    emit tableWidthChanged(m_tableWidth);
}

void CGridView::ShowColumnMenu(const QPoint& globalPosition)
{
    QMenu menu(this);
    for (int kind = kColumnName; kind < kColumnKinds; ++kind) {
        const TrackColumnInfo& info = kTrackColumns[static_cast<std::size_t>(kind)];
        QAction* item = menu.addAction(QString::fromUtf8(info.menuText));
        item->setCheckable(true);
        item->setChecked(IsColumnShown(kind));
        item->setStatusTip(QString::fromUtf8(info.prompt));
        item->setData(kind);
    }
    // Null when the menu is closed without a choice; nothing changes then.
    if (QAction* chosen = menu.exec(globalPosition))
        ToggleColumn(chosen->data().toInt());
}

// Follows the document's current track. m_filling keeps the resulting currentCellChanged from
// calling SetCurrentTrack again. An index outside the rows, such as -1 for no track, only clears
// the selection.
void CGridView::OnCurrentTrackChanged(int, int current)
{
    m_filling = true;
    if (current < 0 || current >= rowCount()) {
        clearSelection();
    } else {
        // Stays in the column the user was in; before there is a current cell the column is -1, so
        // the first one is taken.
        const int column = std::max(currentColumn(), 0);
        setCurrentCell(current, column, QItemSelectionModel::ClearAndSelect);
    }
    m_filling = false;
}

void CGridView::OnTrackInserted(int index)
{
    if (const CTrack* track = GetDocument()->GetTrack(index))
        InsertTrackRow(index, *track);
}

void CGridView::OnTrackRemoved(int index)
{
    DeleteTrackRow(index);
    // The rows from `index` on have moved up by one: after row 2 of five is removed, rows 2 and 3
    // are numbered 3 and 4 again.
    RenumberRows(index);
}

void CGridView::OnTrackChanged(int index)
{
    if (const CTrack* track = GetDocument()->GetTrack(index); track && index < rowCount())
        FillTrackRow(*track, index);
}

void CGridView::OnCompositionReplaced() { FillRows(); }

// Called for every item change, so the program's own writes are turned away first. The column is
// then translated to its kind, and the text is checked before it reaches the track.
void CGridView::OnEndEdit(QTableWidgetItem* cell)
{
    if (m_filling || !cell)
        return;
    const int row = cell->row();
    const int column = cell->column();
    if (row < 0 || column < 1 || column >= static_cast<int>(m_columnMap.size()))
        return;
    CVLDoc& doc = *GetDocument();
    CTrack* track = doc.GetTrack(row);
    if (!track)
        return;
    const QString text = cell->text();
    ComposerEngine& engine = doc.Engine();
    switch (m_columnMap[static_cast<std::size_t>(column)]) {
    case kColumnName:
        // Ending an edit without a change must not mark the composition as modified.
        if (text.toStdString() != track->m_name) {
            track->SetName(text.toStdString());
            doc.SetModifiedFlag();
            doc.TrackChanged(row);
        }
        break;
    case kColumnChannel: {
        const auto channel = static_cast<BYTE>(LeadingInteger(text));
        if (channel != track->m_channel) {
            track->SetChannel(channel);
            doc.SetModifiedFlag();
            doc.TrackChanged(row);
            // Sent after SetChannel, so that the program change goes to the new channel.
            engine.SendProgChange(track->m_instrument, track->m_channel);
        }
        break;
    }
    case kColumnVolume: {
        // Text that is no number counts as 0 and large values are cut: "200" becomes 127. The cell
        // is rewritten below to show what was stored.
        const int volume = std::clamp(LeadingInteger(text), 0, 127);
        const bool changed = volume != track->m_volume;
        track->m_volume = static_cast<BYTE>(volume);
        // A running playback is adjusted at once; otherwise the stored value is enough.
        if (engine.IsPlaying())
            engine.SetTrackVolume(row, volume);
        SetCell(row, column, QString::number(volume), true, Qt::AlignCenter);
        // The volume is stored with the track: a composition with a new one must be saved to keep it.
        if (changed)
            doc.SetModifiedFlag();
        break;
    }
    case kColumnMode: {
        // A negative result stands for a text that is no mode; like an unchanged mode, it leaves
        // the track alone.
        const int mode = Str2Mode(text.toStdString());
        if (mode < 0 || mode == track->m_mode)
            break;
        // Noted before SetMode, because the track's instrument is read again afterwards as the one
        // to load. The old one is unloaded, the new one downloaded, and only then is the program
        // change sent.
        const instrumentID previous = track->m_instrument;
        track->SetMode(mode);
        engine.UnloadInstrument(previous);
        engine.DownloadInstrument(track->m_instrument, track->m_channel);
        engine.SendProgChange(track->m_instrument, track->m_channel);
        // Renews the instrument's name together with its list of choices, which belong to the new
        // mode.
        WriteCell(*track, row, kColumnInstrument);
        doc.SetModifiedFlag();
        doc.TrackChanged(row);
        break;
    }
    case kColumnInstrument: {
        const std::int16_t index = FindInstrument(text.toStdString());
        // The index is used on the instrument table below, so both bounds are tested; otherwise a
        // message is shown and the track keeps its instrument.
        if (index < 0 || index >= numInstruments()) {
            ShowMessage(kInvalidInstrumentString);
            break;
        }
        const instrumentID previous = track->m_instrument;
        track->SetInstrument(instruments()[static_cast<std::size_t>(index)].id);
        engine.UnloadInstrument(previous);
        engine.DownloadInstrument(track->m_instrument, track->m_channel);
        engine.SendProgChange(track->m_instrument, track->m_channel);
        doc.SetModifiedFlag();
        doc.TrackChanged(row);
        break;
    }
    case kColumnKey:
        track->m_transpose = LeadingInteger(text);
        SetCell(row, column, KeyText(track->m_transpose), true, Qt::AlignCenter);
        break;
    default:
        break;
    }
}

// A click on any column makes its row the current track; on the mute and solo columns it also
// toggles the flag.
void CGridView::OnCellClick(int row, int column)
{
    if (row < 0 || column < 0 || column >= static_cast<int>(m_columnMap.size()))
        return;
    GetDocument()->SetCurrentTrack(row);
    switch (m_columnMap[static_cast<std::size_t>(column)]) {
    case kColumnMute:
        ToggleMute(row);
        break;
    case kColumnSolo:
        ToggleSolo(row);
        break;
    default:
        break;
    }
}

// CPlaybackController::LoadTracks leaves out tracks with this flag set.
void CGridView::ToggleMute(int row)
{
    CTrack* track = GetDocument()->GetTrack(row);
    if (!track)
        return;
    track->m_mute = track->m_mute ? 0 : 1;
    WriteCell(*track, row, kColumnMute);
}

// At most one track is solo after this, and all mute flags are overwritten. With three tracks, a
// click on the middle one gives solo 0, 1, 0 and mute 1, 0, 1; a second click sets all of them to
// 0.
void CGridView::ToggleSolo(int row)
{
    const CompositionDocument& core = GetDocument()->Core();
    CTrack* clicked = core.GetTrack(row);
    if (!clicked)
        return;
    // Read before the loop, since the loop changes the clicked track's own flag.
    const bool wasSolo = clicked->m_solo != 0;
    for (int other = 0; other < core.GetNumTracks(); ++other) {
        CTrack* track = core.GetTrack(other);
        if (wasSolo) {
            // Solo off: every track plays again.
            track->m_solo = 0;
            track->m_mute = 0;
        } else if (other == row) {
            track->m_solo = 1;
            track->m_mute = 0;
        } else {
            track->m_solo = 0;
            track->m_mute = 1;
        }
        if (other < rowCount()) {
            WriteCell(*track, other, kColumnMute);
            WriteCell(*track, other, kColumnSolo);
        }
    }
}

// One row and no columns at first; CGridView::SetHeadings adds the columns and their texts. It
// takes no focus, selection or edits, so it serves only as a caption and a place for the column
// menu.
CGridHdrView::CGridHdrView(CVLDoc& document, QWidget* parent) : QTableWidget(1, 0, parent), CVLView(document)
{
    setObjectName(QStringLiteral("trackHeadings"));
    SetUpGrid(*this);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setRowHeight(0, kTrackRowHeight);
    // The frame is drawn above and below the row, so its width counts twice; otherwise the row
    // would be cut off.
    setFixedHeight(kTrackRowHeight + 2 * frameWidth());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

// Empty for a column that has no heading item.
QString CGridHdrView::Heading(int column) const
{
    const QTableWidgetItem* cell = item(0, column);
    return cell ? cell->text() : QString();
}
