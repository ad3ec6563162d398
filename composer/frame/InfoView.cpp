/*
 * Lets the user edit the general data of a composition, such as title, tempos, taal and key,
 * directly in the document's CVLFileInfo record. Edits go into the record while the user types,
 * without an OK step, and the document is marked modified only when a value really differs or a
 * taal is entered. In the other direction Fill copies the record into the controls, with m_filling
 * set so that the signals this raises are not taken for user edits. The frame creates the view,
 * registers it with the document and has it read its controls once more on closing. A small second
 * view paints the number of the current track.
 */
#include "InfoView.h"

#include "composer/document/PlaybackSettings.h"
#include "composer/document/VLApp.h"
#include "composer/document/VLDoc.h"
#include "composer/frame/MainFrame.h"
#include "interfaces/framework/StringTable.h"
#include "interfaces/framework/Messages.h"
#include "widgets/NoteEdit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>

#include <cstdlib>

// Pairs the string number of a taal's name with its beats per cycle. Fill lists them in this order
// and keeps the beats as the item's data.
const CInfoView::TaalEntry CInfoView::kTaals[11] = {
    {42097, 4},  {42087, 16}, {42088, 12}, {42089, 7},  {42090, 10}, {42091, 8},
    {42092, 6},  {42093, 9},  {42094, 15}, {42095, 11}, {42096, 14},
};

namespace {

QString Resource(int id)
{
    const std::string_view text = LoadString(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// Uses the C locale, as OnTempoEdited does for reading, so a decimal point written here is read
// back the same way whatever the system's language.
QString TempoText(float tempo) { return QLocale::c().toString(tempo, 'g', 7); }

// The beats of a typed taal "Name (N)": the decimal number at the start of the text between the first
// "(" and the first ")", 1 to 1000; 0 when the text has no such number.
int TypedTaalBeats(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    // Also covers a missing ")", where close is -1, and the empty "()", where close is open + 1.
    if (open < 0 || close < open + 2)
        return 0;
    const std::string inside = text.mid(open + 1, close - open - 1).toStdString();
    // Reads the leading digits and ignores what follows: "Mine (12)" gives 12, "(x)" gives 0 and
    // is refused by the range test.
    const long beats = std::strtol(inside.c_str(), nullptr, 10);
    return beats >= 1 && beats <= 1000 ? static_cast<int>(beats) : 0;
}

} // namespace

CInfoView::CInfoView(CVLDoc& document, PlaybackSettings& playback, QWidget* parent)
    : QWidget(parent),
      CVLView(document),
      m_playback(playback),
      m_title(new QLineEdit(this)),
      m_author(new QLineEdit(this)),
      m_company(new QLineEdit(this)),
      m_copyright(new QLineEdit(this)),
      m_mainTempo(new QLineEdit(this)),
      m_tanpuraTempo(new QLineEdit(this)),
      m_taal(new QComboBox(this)),
      m_key(new CNoteEdit(this)),
      m_comments(new QPlainTextEdit(this))
{
    auto* layout = new QGridLayout(this);
    // Puts a caption in `column` and its field in the next one; the buddy makes the caption's "&"
    // key move the focus to the field.
    const auto add = [layout](int row, int column, const QString& label, QWidget* field, int span = 1) {
        auto* caption = new QLabel(label);
        caption->setBuddy(field);
        layout->addWidget(caption, row, column);
        layout->addWidget(field, row, column + 1, 1, span);
    };
    add(0, 0, tr("&Title"), m_title, 3);
    add(1, 0, tr("&Author"), m_author);
    add(1, 2, tr("C&ompany"), m_company);
    add(2, 0, tr("&Copyright"), m_copyright, 3);
    add(3, 0, tr("&Main Tempo"), m_mainTempo);
    add(3, 2, tr("Tanpura Tem&po"), m_tanpuraTempo);
    add(4, 0, tr("Taa&l (Beats per cycle)"), m_taal);
    add(4, 2, tr("&Key (Scale)"), m_key);
    layout->addWidget(m_comments, 5, 0, 1, 4);
    m_comments->setMinimumHeight(120);
    m_title->setMinimumWidth(320);

    m_taal->setEditable(true);
    // Keeps the box from adding typed text by itself; OnTaalEntered adds it, together with its
    // beats.
    m_taal->setInsertPolicy(QComboBox::NoInsert);
    m_taal->setCompleter(nullptr);
    // A composition is always in some key: the "no note" end of the note range is not offered.
    m_key->SetNoteRange(0, 127);
    m_key->SetStep(1);

    m_title->setToolTip(tr("Descriptive name for the composition"));
    m_author->setToolTip(tr("Composer/Author"));
    m_copyright->setToolTip(tr("Copyright of the composition"));
    m_mainTempo->setToolTip(tr("Default tempo of the composition"));
    m_key->setToolTip(tr("Enter (key) of the composition"));
    m_tanpuraTempo->setToolTip(tr("Default tempo of Tanpura (Drones) tracks in the composition"));
    m_taal->setToolTip(tr("Select Taal (rhythm) of the composition"));

    for (QLineEdit* edit : {m_title, m_author, m_company, m_copyright})
        connect(edit, &QLineEdit::textChanged, this, &CInfoView::OnTextEdited);
    connect(m_comments, &QPlainTextEdit::textChanged, this, &CInfoView::OnTextEdited);
    // The record's field is looked up at the time of each edit, so no reference to it is kept
    // between signals.
    connect(m_mainTempo, &QLineEdit::textChanged, this,
            [this] { OnTempoEdited(m_mainTempo, GetDocument()->GetInfo().m_tempo, false); });
    // Emitted on Enter or when the field loses focus, the moment when a bad number may be
    // complained about.
    connect(m_mainTempo, &QLineEdit::editingFinished, this,
            [this] { OnTempoEdited(m_mainTempo, GetDocument()->GetInfo().m_tempo, true); });
    connect(m_tanpuraTempo, &QLineEdit::textChanged, this,
            [this] { OnTempoEdited(m_tanpuraTempo, GetDocument()->GetInfo().m_tanpuraTempo, false); });
    connect(m_tanpuraTempo, &QLineEdit::editingFinished, this,
            [this] { OnTempoEdited(m_tanpuraTempo, GetDocument()->GetInfo().m_tanpuraTempo, true); });
    // activated comes only from the user's choice, not from setCurrentIndex, so selecting the
    // record's taal does not write it back.
    connect(m_taal, &QComboBox::activated, this, &CInfoView::OnTaalChosen);
    // Enter in the taal's text is the view's alone: the list would otherwise take the text as an item.
    m_taal->lineEdit()->installEventFilter(this);
    connect(m_key, &CNoteEdit::textValidated, this, &CInfoView::OnKeyChecked);

    InitialUpdate();
}

// Can be run again at any time to show the record afresh; it does not change the record or the
// playback settings.
void CInfoView::Fill()
{
    const CVLFileInfo& info = GetDocument()->GetInfo();
    m_filling = true;
    m_title->setText(FromStd(info.m_title));
    m_author->setText(FromStd(info.m_author));
    m_company->setText(FromStd(info.m_company));
    m_copyright->setText(FromStd(info.m_copyright));
    // Setting the text would reset the cursor and the undo history of the comments, so equal text
    // is left alone.
    if (m_comments->toPlainText() != FromStd(info.m_comments))
        m_comments->setPlainText(FromStd(info.m_comments));
    m_mainTempo->setText(TempoText(info.m_tempo));
    m_tanpuraTempo->setText(TempoText(info.m_tanpuraTempo));
    m_key->SetNote(info.m_key);
    // Also drops the taals the user has typed; SelectRecordTaal brings back the one the record
    // uses.
    m_taal->clear();
    for (const TaalEntry& taal : kTaals)
        m_taal->addItem(QStringLiteral("%1 (%2)").arg(Resource(taal.nameString)).arg(taal.beats), taal.beats);
    SelectRecordTaal();
    m_filling = false;
    // From now on a change of taal or key marks the document as modified.
    m_ready = true;
}

void CInfoView::InitialUpdate()
{
    Fill();
    // The composition's tempos become the ones playback starts with.
    const CVLFileInfo& info = GetDocument()->GetInfo();
    m_playback.mainTempo = info.m_tempo;
    m_playback.tanpuraTempo = info.m_tanpuraTempo;
}

// Selects the record's taal and adds it to the list when it is not there. Callers set m_filling
// around it.
void CInfoView::SelectRecordTaal()
{
    const CVLFileInfo& info = GetDocument()->GetInfo();
    const QString name = FromStd(info.m_taalName);
    int index = m_taal->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The same name with other beats counts as a different taal. If the record holds a listed name
    // but 8 beats where the list says 7, an item with 8 is added and selected.
    if (index < 0 || m_taal->itemData(index).toInt() != info.m_beatsPerCycle) {
        m_taal->addItem(name, info.m_beatsPerCycle);
        index = m_taal->count() - 1;
    }
    m_taal->setCurrentIndex(index);
}

// One slot serves five fields: it compares all of them with the record and copies those that
// differ, so it need not know which one sent the signal.
void CInfoView::OnTextEdited()
{
    if (m_filling)
        return;
    CVLFileInfo& info = GetDocument()->GetInfo();
    bool changed = false;
    const auto take = [&changed](std::string& field, const QString& text) {
        const std::string value = text.toStdString();
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    take(info.m_title, m_title->text());
    take(info.m_author, m_author->text());
    take(info.m_company, m_company->text());
    take(info.m_copyright, m_copyright->text());
    take(info.m_comments, m_comments->toPlainText());
    if (changed)
        GetDocument()->SetModifiedFlag();
}

// `tempo` refers to the record's own field, so a valid number takes effect at once. `leaving`
// tells the end of editing from a keystroke.
void CInfoView::OnTempoEdited(QLineEdit* edit, float& tempo, bool leaving)
{
    if (m_filling)
        return;
    bool isNumber = false;
    const float value = QLocale::c().toFloat(edit->text().trimmed(), &isNumber);
    // The file holds tempos from 0 to 1000 only; anything else would make it unreadable.
    if (isNumber && value >= 0.0f && value <= CVLFileInfo::kMaxTempo) {
        if (value != tempo) {
            tempo = value;
            GetDocument()->SetModifiedFlag();
        }
        return;
    }
    // While typing, the text may be empty or half finished; the record then keeps its last valid
    // tempo without a message.
    if (!leaving)
        return;
    ShowText(0, "Please enter a number between 0 and 1000.", MessageIcon::Warning);
    // Restores the record's tempo; the flag keeps the textChanged signal of setText from coming
    // back in here.
    m_filling = true;
    edit->setText(TempoText(tempo));
    m_filling = false;
}

bool CInfoView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_taal->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnTaalEntered();
            // True ends the handling of the key, so the line edit never sees it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CInfoView::OnTaalChosen(int index)
{
    if (m_filling || index < 0)
        return;
    CVLFileInfo& info = GetDocument()->GetInfo();
    // The stored name is the full item text including the beats in parentheses, which is what
    // SelectRecordTaal searches for later.
    info.m_taalName = m_taal->itemText(index).toStdString();
    info.m_beatsPerCycle = m_taal->itemData(index).toInt();
    TaalChanged();
}

// Takes a typed taal such as "Mine (12)" as a new item with 12 beats and stores it in the record.
// Text without usable beats is discarded and the record's taal is shown again.
void CInfoView::OnTaalEntered()
{
    const QString text = m_taal->currentText();
    const int beats = TypedTaalBeats(text);
    if (beats == 0) {
        m_filling = true;
        SelectRecordTaal();
        m_filling = false;
        return;
    }
    m_filling = true;
    m_taal->addItem(text, beats);
    m_taal->setCurrentIndex(m_taal->count() - 1);
    m_filling = false;
    CVLFileInfo& info = GetDocument()->GetInfo();
    info.m_taalName = text.toStdString();
    info.m_beatsPerCycle = beats;
    TaalChanged();
}

// Called after name and beats are both in the record, so views that update now read a matching
// pair.
void CInfoView::TaalChanged()
{
    GetDocument()->UpdateAllViews(this);
    if (m_ready)
        GetDocument()->SetModifiedFlag();
}

void CInfoView::OnKeyChecked(bool valid)
{
    if (m_filling || !valid)
        return;
    CVLFileInfo& info = GetDocument()->GetInfo();
    // Validation can report a key that has not changed; stopping here avoids marking the document
    // as modified.
    if (info.m_key == m_key->GetNote())
        return;
    info.m_key = m_key->GetNote();
    if (m_ready)
        GetDocument()->SetModifiedFlag();
}

// Picks up text and tempos once more before the window goes. An invalid tempo is passed over
// without a message, and a taal typed without Enter is not taken.
void CInfoView::ReadControls()
{
    if (!GetDocument())
        return;
    OnTextEdited();
    OnTempoEdited(m_mainTempo, GetDocument()->GetInfo().m_tempo, false);
    OnTempoEdited(m_tanpuraTempo, GetDocument()->GetInfo().m_tanpuraTempo, false);
}

CInfoViewFrame::CInfoViewFrame(CMainFrame& mainFrame, CVLDoc& document)
    : CChildFrame(mainFrame, document, WindowKind::FileInfo)
{
    // There is no maximize button among the hints, which fits the fixed size set below.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("File Info"));
    m_view = new CInfoView(document, mainFrame.App().Playback(), this);
    setWidget(m_view);
    // The view must exist before it can be registered; its constructor has already filled it from
    // the document.
    document.AddView(m_view);
    adjustSize();
    // Fixes the window at the size its contents ask for, so this has to come after setWidget.
    setFixedSize(sizeHint());
    move(0, 0);
}

void CInfoViewFrame::closeEvent(QCloseEvent* event)
{
    // Must run before the base class handles the close, so that the record is up to date by then.
    m_view->ReadControls();
    CChildFrame::closeEvent(event);
}

CNumView::CNumView(CVLDoc& document, QWidget* parent) : QWidget(parent), CVLView(document) {}

QString CNumView::Text() const
{
    // Tracks count from 0 inside and from 1 on screen, so index 2 shows "3"; without a document it
    // shows "0".
    return QString::number(GetDocument() ? GetDocument()->GetCurrentTrackIndex() + 1 : 0);
}

void CNumView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont font(QStringLiteral("Times"));
    // If the system has no font named Times, the hint makes Qt look for another serif one.
    font.setStyleHint(QFont::Serif);
    font.setWeight(QFont::Bold);
    font.setPixelSize(24);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter, Text());
}
