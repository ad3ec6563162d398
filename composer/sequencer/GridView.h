#pragma once
// The track table of the sequencer window: one row per track in the composition's order, with the
// columns the general options show. Names, channels, volumes, modes, instruments and transpositions
// are edited in place; a click on a Mute or Solo cell switches it; a click on a row selects its track.

#include "composer/document/VLView.h"
#include "composer/sequencer/TrackColumns.h"

#include <QTableWidget>

#include <vector>

class CGridHdrView;
class CTrack;
struct ComposerOptions;

class CGridView : public QTableWidget, public CVLView {
    Q_OBJECT

public:
    CGridView(CVLDoc& document, ComposerOptions& options, QWidget* parent = nullptr);

    QWidget* ViewWidget() override { return this; }
    // The headings pane that follows this table's columns.
    void SetHeadings(CGridHdrView* headings);

    // Rows.
    void InsertTrackRow(int row, const CTrack& track);
    void FillTrackRow(const CTrack& track, int row);
    void DeleteTrackRow(int row);

    // Shows or hides the column of `kind` (1..8), in this table and its headings.
    void ToggleColumn(int kind);
    bool IsColumnShown(int kind) const;
    // The kinds of the visible columns, in table order.
    const std::vector<int>& ColumnMap() const { return m_columnMap; }
    // The table column of `kind`, -1 when hidden.
    int ColumnOf(int kind) const;
    int TableWidth() const { return m_tableWidth; }
    int TableHeight() const { return rowCount() * kTrackRowHeight + 5; }

    // The context menu of column commands, each checked while its column is shown.
    void ShowColumnMenu(const QPoint& globalPosition);

    // CVLView
    void OnCurrentTrackChanged(int previous, int current) override;
    void OnTrackInserted(int index) override;
    void OnTrackRemoved(int index) override;
    void OnTrackChanged(int index) override;
    void OnCompositionReplaced() override;

signals:
    // The table's width changed: the window makes its left column as wide.
    void tableWidthChanged(int width);

private:
    void LayoutColumns();
    void FillRows();
    void RenumberRows(int from);
    void SetCell(int row, int column, const QString& text, bool editable, Qt::Alignment alignment);
    void SetCheckCell(int row, int column, bool checked, const QString& label);
    void WriteCell(const CTrack& track, int row, int kind);
    void OnEndEdit(QTableWidgetItem* item);
    void OnCellClick(int row, int column);
    void ToggleMute(int row);
    void ToggleSolo(int row);
    void Resized();

    ComposerOptions& m_options;
    CGridHdrView* m_headings = nullptr;
    std::vector<int> m_columnMap;
    int m_tableWidth = 5;
    bool m_filling = false;
};

// The headings pane above the track table: one fixed row with the visible columns' headings.
class CGridHdrView : public QTableWidget, public CVLView {
    Q_OBJECT

public:
    explicit CGridHdrView(CVLDoc& document, QWidget* parent = nullptr);
    QWidget* ViewWidget() override { return this; }
    QString Heading(int column) const;
};
