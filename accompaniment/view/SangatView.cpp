/*
 * Builds the player's main view and carries changes between its controls, the document and the
 * transport. ShowDocument fills the controls from the document; in the other direction each
 * control's handler stores its value in the document, calls the transport where the change is to
 * be heard, and reports through MarkModified. A channel's file goes from the instrument list to
 * the composition list and on to SetChannelFile, where paths from the file box and the browse
 * dialog arrive as well. The timer polls the transport for notifications, and the On... methods
 * bring play state, beat and tempo back to the screen.
 */
#include "SangatView.h"

#include "ChannelPanel.h"
#include "DisplayPanel.h"
#include "PathBox.h"
#include "accompaniment/core/ChannelInfoText.h"
#include "accompaniment/core/CompositionList.h"
#include "accompaniment/core/ControlRules.h"
#include "accompaniment/core/PlayerFolders.h"
#include "accompaniment/core/SangatDoc.h"
#include "interfaces/framework/DataPaths.h"
#include "interfaces/framework/Messages.h"
#include "interfaces/sharedtab/Instruments.h"
#include "widgets/NumEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <filesystem>
#include <limits>

namespace {

constexpr int kInvalidPathString = 42085;
// A notification can wait about this long before it is handled, so the beat display may lag by up
// to some 50 ms.
constexpr int kPollMilliseconds = 50;
constexpr QSize kBeatPanelSize(292, 127);
constexpr int kInfoX = 5;
// One height for each line of channel information; ShowChannelInfo uses the line number as the
// index, so more lines need more entries here.
constexpr int kInfoLineY[] = {5, 25, 45, 65, 85};
constexpr QPoint kBeatLabel(10, 10);
constexpr QPoint kCyclesLabel(10, 40);
constexpr QPoint kBeatValue(160, 10);
constexpr QPoint kCyclesValue(225, 40);
constexpr const char* kNoCompositions = "No Compositions";

// The position in this table is the number stored in m_key, from 0 for C to 11 for B. Reordering
// the names would give stored numbers another key.
const char* const kKeyNames[] = {"C (White 1)",  "C# (Black 1)", "D (White 2)", "D# (Black 2)",
                                 "E (White 3)",  "F (White 4)",  "F# (Black 3)", "G (White 5)",
                                 "G# (Black 4)", "A (White 6)",  "A# (Black 5)", "B (White 7)"};

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

CNumEdit* NumberEdit(QWidget* parent, double minimum, double maximum, int decimals, int width)
{
    auto* edit = new CNumEdit(parent);
    edit->SetRange(minimum, maximum);
    edit->SetDecimals(decimals);
    edit->setFixedWidth(width);
    return edit;
}

QToolButton* TransportButton(QWidget* parent, const QString& icon, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(28, 28));
    button->setToolTip(name);
    button->setAccessibleName(name);
    // A click leaves the keyboard focus where it was, so the space bar keeps playing and stopping;
    // the keyboard still reaches the button with Tab.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Applies a number edit's value when the user steps it or finishes typing in it (Enter, or leaving
// the field); `apply` acts only on a value that differs from the one stored.
template <typename Apply>
void OnNumberSet(CNumEdit* edit, QObject* context, Apply apply)
{
    // A stepped field reports the same number again when the user leaves it. The comparison inside
    // `apply` drops that second call, so the document is not marked twice for one change.
    QObject::connect(edit, &CFieldSpinBox::stepped, context, [edit, apply] { apply(edit->GetNumber()); });
    QObject::connect(edit, &QAbstractSpinBox::editingFinished, context, [edit, apply] { apply(edit->GetNumber()); });
}

// Shows the wait cursor while it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Override cursors are stacked, and a copy would take one more off the stack than was put on
    // it.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

CSangatView::CSangatView(CSangatDoc& document, PlayerEngine& engine, const std::string& tempFolder,
                         std::function<void(const std::string&)> setDefaultRootFolder, QWidget* parent)
    : QWidget(parent),
      m_document(document),
      m_transport(document, engine, tempFolder, *this),
      m_setDefaultRootFolder(std::move(setDefaultRootFolder)),
      m_beatPanel(new CDisplay(kBeatPanelSize, 20, QPoint(0, 22), this))
{
    // Only the interval is set here; the timer starts when OnTimerNeeded is called with true.
    m_timer.setInterval(kPollMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_transport.PollNotifications(); });

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->addWidget(BuildSettings(), 0, 0);
    grid->addWidget(m_beatPanel, 0, 1, Qt::AlignTop);
    // Channels count from 0 in the code and from 1 in their panels. Row 0 of the grid holds the
    // settings and the beat counter, so channel 0 goes into row 1.
    for (int index = 0; index < CSangatDoc::kChannels; ++index) {
        auto* panel = new CChannelPanel(index + 1, this);
        m_channels[static_cast<std::size_t>(index)] = panel;
        grid->addWidget(panel, index + 1, 0);
        // The information display is created with the panel but stands in the second column,
        // beside it. As a child of the view it is no longer shown, hidden or disabled together
        // with the panel, so UpdateChannelControls has to enable it separately.
        panel->info->setParent(this);
        grid->addWidget(panel->info, index + 1, 1, Qt::AlignTop);
        // This range also makes the later cast of the volume to std::uint8_t lossless.
        panel->volume->SetRange(0, 127);
        panel->tempo->SetRange(1, 1000);
        panel->tempo->SetDecimals(2);
        ConnectChannel(index);
    }
    m_beatPanel->setAccessibleName(tr("Beat counter"));
}

// The members are destroyed after this body, so polling ends while the transport still exists.
CSangatView::~CSangatView() { m_timer.stop(); }

QWidget* CSangatView::BuildSettings()
{
    auto* box = new QGroupBox(this);
    m_play = TransportButton(box, QStringLiteral(":/sangat/play.svg"), tr("Play"));
    m_stop = TransportButton(box, QStringLiteral(":/sangat/stop.svg"), tr("Stop"));
    m_rewind = TransportButton(box, QStringLiteral(":/sangat/rewind.svg"), tr("Rewind"));
    m_forward = TransportButton(box, QStringLiteral(":/sangat/forward.svg"), tr("Forward"));
    m_masterVolume = new QSlider(Qt::Horizontal, box);
    m_masterVolume->setRange(0, 127);
    m_masterVolume->setSingleStep(1);
    m_masterVolume->setPageStep(10);
    m_masterVolume->setTickPosition(QSlider::TicksBelow);
    m_masterVolume->setTickInterval(16);
    m_masterVolume->setMinimumWidth(160);
    m_masterVolume->setToolTip(tr("Master volume"));
    m_tempo = NumberEdit(box, 1, 1000, 2, 72);
    m_tempoStep = NumberEdit(box, -1000, 1000, 0, 72);
    m_stepInterval = NumberEdit(box, 0, 1000, 0, 72);
    // The upper limit is the largest std::int32_t, so storeInt can cast whatever the field accepts
    // without overflow.
    m_stopAfter = NumberEdit(box, 0, std::numeric_limits<std::int32_t>::max(), 0, 96);
    m_key = new QComboBox(box);
    for (const char* name : kKeyNames)
        m_key->addItem(QString::fromLatin1(name));
    m_rootFolder = new CPathBox(box);
    m_rootFolder->setMinimumWidth(360);
    m_rootBrowse = new QPushButton(tr("&Browse"), box);

    // The buddy makes the letter marked with & in the caption move the focus to the field beside
    // it.
    auto label = [box](const QString& text, QWidget* buddy) {
        auto* caption = new QLabel(text, box);
        caption->setBuddy(buddy);
        return caption;
    };
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    auto* transport = new QHBoxLayout;
    for (QToolButton* button : {m_play, m_stop, m_rewind, m_forward})
        transport->addWidget(button);
    transport->addSpacing(16);
    transport->addWidget(label(tr("Vo&lume"), m_masterVolume));
    transport->addWidget(m_masterVolume, 1);
    grid->addLayout(transport, 0, 0, 1, 6);

    grid->addWidget(label(tr("&Tempo"), m_tempo), 1, 0);
    auto* tempo = new QHBoxLayout;
    tempo->addWidget(m_tempo);
    tempo->addWidget(new QLabel(tr("bpm"), box));
    grid->addLayout(tempo, 1, 1);
    grid->addWidget(label(tr("&Increase by"), m_tempoStep), 1, 2);
    auto* step = new QHBoxLayout;
    step->addWidget(m_tempoStep);
    step->addWidget(new QLabel(tr("bpm"), box));
    grid->addLayout(step, 1, 3);
    grid->addWidget(label(tr("E&very"), m_stepInterval), 1, 4);
    auto* every = new QHBoxLayout;
    every->addWidget(m_stepInterval);
    every->addWidget(new QLabel(tr("cycles"), box));
    grid->addLayout(every, 1, 5);

    grid->addWidget(label(tr("Scale (&Sa)"), m_key), 2, 0);
    grid->addWidget(m_key, 2, 1);
    grid->addWidget(label(tr("Stop &After"), m_stopAfter), 2, 2);
    auto* stopAfter = new QHBoxLayout;
    stopAfter->addWidget(m_stopAfter);
    stopAfter->addWidget(new QLabel(tr("cycles"), box));
    stopAfter->addStretch();
    grid->addLayout(stopAfter, 2, 3, 1, 3);

    grid->addWidget(label(tr("&Root Folder"), m_rootFolder), 3, 0);
    auto* root = new QHBoxLayout;
    root->addWidget(m_rootFolder, 1);
    root->addWidget(m_rootBrowse);
    grid->addLayout(root, 3, 1, 1, 5);

    m_tempo->setToolTip(tr("Tempo of the melody and percussion channels, in beats per minute"));
    m_tempoStep->setToolTip(tr("Beats per minute added at each tempo step (negative slows down)"));
    m_stepInterval->setToolTip(tr("Cycles between tempo steps; 0 never steps"));
    m_stopAfter->setToolTip(tr("Cycles after which playing stops; 0 plays on"));
    m_key->setToolTip(tr("The key of Sa: every composition is moved into it"));
    m_rootFolder->setToolTip(tr("The folder with one folder of compositions for each instrument"));

    connect(m_play, &QToolButton::clicked, this, &CSangatView::OnPlayClicked);
    connect(m_stop, &QToolButton::clicked, this, [this] { m_transport.StopPlayback(); });
    connect(m_rewind, &QToolButton::clicked, this, [this] { m_transport.Wind(-PlayerTransport::kWindTicks); });
    connect(m_forward, &QToolButton::clicked, this, [this] { m_transport.Wind(PlayerTransport::kWindTicks); });
    // A drag is stored and applied once, at its release. The valueChanged handler below skips the
    // values in between and serves the changes made without holding the handle, such as arrow keys
    // or the wheel.
    connect(m_masterVolume, &QSlider::sliderReleased, this, [this] {
        m_document.Settings().m_masterVolume = m_masterVolume->value();
        m_transport.ApplyMasterVolume();
    });
    connect(m_masterVolume, &QSlider::valueChanged, this, [this](int value) {
        // While the slider is dragged the volume follows at its release.
        if (m_masterVolume->isSliderDown())
            return;
        m_document.Settings().m_masterVolume = value;
        m_transport.ApplyMasterVolume();
    });
    OnNumberSet(m_tempo, this, [this](double value) {
        // Narrowed before the comparison, so the number compared is exactly the one that would be
        // stored.
        const auto tempo = static_cast<float>(value);
        if (tempo == m_document.Settings().m_tempo)
            return;
        m_document.Settings().m_tempo = tempo;
        m_transport.ApplyTempo();
        MarkModified();
    });
    // Makes the handler for a whole-number setting from a pointer to its field. The three fields
    // that use it show no decimals, so the cast cuts nothing off. The transport is not called
    // here; the handler just stores the number and marks the document.
    auto storeInt = [this](std::int32_t AccompanimentDocument::*field) {
        return [this, field](double value) {
            const auto number = static_cast<std::int32_t>(value);
            if (m_document.Settings().*field == number)
                return;
            m_document.Settings().*field = number;
            MarkModified();
        };
    };
    OnNumberSet(m_tempoStep, this, storeInt(&AccompanimentDocument::m_tempoStep));
    OnNumberSet(m_stepInterval, this, storeInt(&AccompanimentDocument::m_stepInterval));
    OnNumberSet(m_stopAfter, this, storeInt(&AccompanimentDocument::m_stopAfter));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so filling
    // the box in ShowDocument does not run this handler.
    connect(m_key, &QComboBox::activated, this, [this](int index) {
        m_document.Settings().m_key = static_cast<std::uint8_t>(index);
        MarkModified();
    });
    connect(m_rootFolder, &CPathBox::pathChosen, this, &CSangatView::OnRootFolderChosen);
    connect(m_rootBrowse, &QPushButton::clicked, this, &CSangatView::BrowseRootFolder);
    return box;
}

void CSangatView::ConnectChannel(int index)
{
    CChannelPanel& panel = Channel(index);
    // The settings are looked up again at each call, so the handlers below hold an index and not a
    // reference to a channel's settings.
    auto settings = [this, index]() -> CAccompanyChannel& { return m_document.Channel(index).Settings(); };
    connect(panel.kind, &QComboBox::activated, this, [this, index, settings](int kind) {
        // Stored before the refresh, because RefreshChannel picks the instruments by the m_kind it
        // finds in the settings.
        settings().m_kind = static_cast<std::int16_t>(kind);
        RefreshChannel(index);
        // Another channel may have gained or lost the tempo controls of the first tanpura channel.
        for (int other = 0; other < CSangatDoc::kChannels; ++other)
            UpdateChannelControls(other);
    });
    connect(panel.instrument, &QComboBox::activated, this, [this, index] { ChooseInstrument(index); });
    connect(panel.composition, &QComboBox::activated, this, [this, index] { TakeSelectedComposition(index); });
    // The clicked signal is not sent by setChecked, so RefreshChannel can set this box and the one
    // for a selected file without running their handlers.
    connect(panel.enable, &QCheckBox::clicked, this, [this, index, settings](bool ticked) {
        settings().m_enabled = ticked ? 1 : 0;
        UpdateChannelControls(index);
        MarkModified();
    });
    connect(panel.selectFile, &QCheckBox::clicked, this, [this, index](bool ticked) { ToggleSelectFile(index, ticked); });
    // The `typed` flag is dropped, since OnFileChosen checks a picked path as well: the file may
    // have gone since it was listed.
    connect(panel.fileBox, &CPathBox::pathChosen, this, [this, index](const QString& text) { OnFileChosen(index, text); });
    connect(panel.browse, &QPushButton::clicked, this, [this, index] { BrowseForComposition(index); });
    OnNumberSet(panel.volume, this, [this, index, settings](double value) {
        const auto volume = static_cast<std::uint8_t>(value);
        if (settings().m_volume == volume)
            return;
        settings().m_volume = volume;
        m_transport.ApplyChannelVolume(index);
        MarkModified();
    });
    OnNumberSet(panel.tempo, this, [this, index, settings](double value) {
        if (settings().m_tempo == value)
            return;
        settings().m_tempo = value;
        m_transport.ApplyChannelTempo(index);
        MarkModified();
    });
    panel.kind->setToolTip(tr("The role of the channel"));
    panel.enable->setToolTip(tr("The channel takes part in playing"));
    panel.instrument->setToolTip(tr("Instruments of this role"));
    panel.composition->setToolTip(tr("Compositions for the instrument in the root folder"));
    panel.volume->setToolTip(tr("Volume of the channel, 0 to 127"));
    panel.tempo->setToolTip(tr("Tempo of the tanpura, in beats per minute"));
    panel.selectFile->setToolTip(tr("Play a file chosen directly instead of one from the lists"));
    panel.fileBox->setToolTip(tr("The file the channel plays"));
    panel.browse->setToolTip(tr("Choose a composition file"));
}

void CSangatView::ShowDocument()
{
    // Filling the controls runs through SetChannelFile, which calls MarkModified. While this flag
    // is false those calls do nothing, so showing a document does not mark it as changed. It must
    // be true again at the end, or later edits would go unreported.
    m_initialised = false;
    const AccompanimentDocument& settings = m_document.Settings();
    m_rootFolder->SelectPath(FromStd(settings.m_rootFolder));
    RefreshAllChannels();
    // The volumes are set here and not in RefreshChannel, which also runs when the role or the
    // root folder changes and has no new volume to show then.
    for (int index = 0; index < CSangatDoc::kChannels; ++index)
        Channel(index).volume->SetNumber(m_document.Channel(index).Settings().m_volume);
    DrawBeatPanel();
    m_key->setCurrentIndex(settings.m_key);
    // Without the block, setValue would run the valueChanged handler when the number differs and
    // not when it is equal. The direct call to ApplyMasterVolume below applies the volume once in
    // both cases.
    m_masterVolume->blockSignals(true);
    m_masterVolume->setValue(settings.m_masterVolume);
    m_masterVolume->blockSignals(false);
    m_transport.ApplyMasterVolume();
    m_tempo->SetNumber(settings.m_tempo);
    m_transport.ApplyTempo();
    m_tempoStep->SetNumber(settings.m_tempoStep);
    m_stepInterval->SetNumber(settings.m_stepInterval);
    m_stopAfter->SetNumber(settings.m_stopAfter);
    UpdateButtons();
    m_initialised = true;
}

void CSangatView::RefreshAllChannels()
{
    for (int index = 0; index < CSangatDoc::kChannels; ++index)
        RefreshChannel(index);
}

// Rebuilds one channel's panel from its settings. The steps depend on each other: the role selects
// the instruments, the first instrument selects the compositions, and the first composition that
// loads becomes the channel's file. The root folder and m_kind must therefore be stored before the
// call.
void CSangatView::RefreshChannel(int index)
{
    CChannelPanel& panel = Channel(index);
    const CAccompanyChannel& settings = m_document.Channel(index).Settings();
    panel.kind->setCurrentIndex(settings.m_kind);
    panel.instrumentCaption->setText(tr("Instrument"));
    panel.compositionCaption->setText(tr("Composition"));
    panel.instrument->clear();
    // The instrument's id travels as item data, because its row counts just the instruments of
    // this role and says nothing about the id.
    for (const INSTRUMENT& instrument : instruments())
        if (instrument.mode == settings.m_kind)
            panel.instrument->addItem(FromStd(instrument.name), instrument.id);
    panel.instrument->setCurrentIndex(0);
    // A role without instruments gives -1, for which ListCompositions leaves the list empty and
    // ShowInstrumentImage keeps the picture as it is.
    const int first = panel.instrument->count() > 0 ? panel.instrument->itemData(0).toInt() : -1;
    ListCompositions(index, first);
    panel.tempo->SetNumber(settings.m_tempo);
    panel.enable->setChecked(settings.m_enabled != 0);
    panel.selectFile->setChecked(settings.m_useSelectedFile != 0);
    UpdateChannelControls(index);
    TakeSelectedComposition(index);
    ShowInstrumentImage(index, first);
}

// Fills the box and m_compositions together, so that row n of the box shows the path at position n
// of the list. With no compositions the box still gets one row of text while the list stays empty;
// TakeSelectedComposition recognises that row by the missing list entry.
bool CSangatView::ListCompositions(int index, int instrument)
{
    auto& list = m_compositions[static_cast<std::size_t>(index)];
    QComboBox* box = Channel(index).composition;
    list.clear();
    box->clear();
    // The leading :: calls the free function; inside the class the plain name would find this
    // method instead.
    if (instrument >= 0)
        list = ::ListCompositions(InstrumentFolder(m_document.Settings().m_rootFolder,
                                                   GetInstrumentName(static_cast<BYTE>(instrument))));
    for (const std::string& path : list)
        box->addItem(FromStd(CompositionDisplayName(path)));
    if (list.empty())
        box->addItem(tr(kNoCompositions));
    box->setCurrentIndex(0);
    return !list.empty();
}

// Gives the channel the selected composition, and drops entries that fail to load. With a, b, c
// listed and b selected, a failure of b leaves a, c and tries a next. If a and c fail too, the
// text row takes their place and the empty path is passed on. The loop ends because each further
// turn removes one entry and SetChannelFile accepts an empty path.
void CSangatView::TakeSelectedComposition(int index)
{
    auto& list = m_compositions[static_cast<std::size_t>(index)];
    QComboBox* box = Channel(index).composition;
    for (;;) {
        const int selected = box->currentIndex();
        const bool hasEntry = selected >= 0 && static_cast<std::size_t>(selected) < list.size();
        if (SetChannelFile(index, hasEntry ? list[static_cast<std::size_t>(selected)] : std::string()))
            return;
        // Reached only after a path from the list was refused, so `selected` is a valid position
        // in both the list and the box. Both lose the same row, which keeps them in step.
        list.erase(list.begin() + selected);
        box->removeItem(selected);
        if (list.empty())
            box->addItem(tr(kNoCompositions));
        box->setCurrentIndex(0);
    }
}

// Makes `path` the channel's file, or leaves the channel without one when it is empty. False means
// that a named file could not be loaded; the information display is then not redrawn and this call
// does not mark the document.
bool CSangatView::SetChannelFile(int index, const std::string& path)
{
    PlayerChannel& channel = m_document.Channel(index);
    if (path.empty()) {
        channel.ChooseNoFile();
    } else {
        Channel(index).fileBox->SelectPath(FromStd(path));
        // The path is stored first because LoadComposition is given no path of its own.
        channel.Settings().m_filePath = path;
        if (!channel.LoadComposition())
            return false;
    }
    ShowChannelInfo(index);
    MarkModified();
    return true;
}

void CSangatView::ChooseInstrument(int index)
{
    CChannelPanel& panel = Channel(index);
    const int instrument = panel.instrument->currentData().toInt();
    // The list must be renewed first: TakeSelectedComposition reads the selected row from it.
    ListCompositions(index, instrument);
    TakeSelectedComposition(index);
    ShowInstrumentImage(index, instrument);
}

void CSangatView::ToggleSelectFile(int index, bool ticked)
{
    PlayerChannel& channel = m_document.Channel(index);
    channel.Settings().m_useSelectedFile = ticked ? 1 : 0;
    // A copy is passed because SetChannelFile assigns to m_filePath while its own parameter is a
    // reference, which would otherwise refer to the very field being written.
    if (!ticked)
        SetChannelFile(index, std::string(channel.Settings().m_filePath));
    UpdateChannelControls(index);
    MarkModified();
}

void CSangatView::OnFileChosen(int index, const QString& text)
{
    const std::string path = text.toStdString();
    std::error_code error;
    // With an error code the check does not throw: a path that cannot be examined counts as
    // missing and gets the same message.
    if (!path.empty() && std::filesystem::exists(path, error)) {
        SetChannelFile(index, path);
        return;
    }
    ShowMessage(kInvalidPathString, MessageIcon::Warning, MessageButtons::Ok, {path});
    Channel(index).fileBox->RemovePath(text);
}

void CSangatView::BrowseForComposition(int index)
{
    // The dialog opens beside the channel's present file: "/music/tabla/x.vlc" gives
    // "/music/tabla". A channel without a file starts in the root folder.
    const std::string& current = m_document.Channel(index).Settings().m_filePath;
    const QString folder = current.empty() ? FromStd(m_document.Settings().m_rootFolder)
                                           : FromStd(std::filesystem::path(current).parent_path().string());
    const QString path = QFileDialog::getOpenFileName(this, QString(), folder,
                                                      tr("Velora Files (*.vlc *.vlp);;All Files (*)"));
    if (!path.isEmpty())
        SetChannelFile(index, path.toStdString());
}

void CSangatView::BrowseRootFolder()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Set Root Folder"),
                                                             FromStd(m_document.Settings().m_rootFolder),
                                                             QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    const std::string folder = WithTrailingSlash(chosen.toStdString());
    // Stored before the refresh, because ListCompositions builds each instrument's folder from
    // this setting.
    m_document.Settings().m_rootFolder = folder;
    m_setDefaultRootFolder(folder);
    // No separate MarkModified is needed: the refresh ends in SetChannelFile for each channel, and
    // that marks the document.
    RefreshAllChannels();
    m_rootFolder->SelectPath(FromStd(folder));
}

// Takes a root folder picked from the list or typed. Unlike BrowseRootFolder it leaves the
// program's default root folder alone and changes this document's folder alone.
void CSangatView::ChooseRootFolderText(const QString& text)
{
    if (!DirectoryExists(text.toStdString()))
        return;
    const std::string folder = WithTrailingSlash(text.toStdString());
    m_document.Settings().m_rootFolder = folder;
    m_rootFolder->SelectPath(FromStd(folder));
    RefreshAllChannels();
    MarkModified();
}

void CSangatView::OnRootFolderChosen(const QString& text, bool typed)
{
    // A typed folder that does not exist is reported and removed from the box. A picked one goes
    // straight on to ChooseRootFolderText, which changes nothing if the folder has gone.
    if (typed && !DirectoryExists(text.toStdString())) {
        ShowMessage(kInvalidPathString, MessageIcon::Warning, MessageButtons::Ok, {text.toStdString()});
        m_rootFolder->RemovePath(text);
        return;
    }
    ChooseRootFolderText(text);
}

void CSangatView::ShowInstrumentImage(int index, int instrument)
{
    if (instrument < 0)
        return;
    const QPixmap picture(FromStd(InstrumentPicturePath(instrument)));
    // A picture that cannot be read leaves the one shown before.
    if (picture.isNull())
        return;
    QLabel* label = Channel(index).picture;
    // The label's size is in logical pixels and the picture's in device pixels. At a ratio of 2 a
    // label of 100 by 80 has room for 200 by 160, so a picture of 400 by 200 is reduced to 200 by
    // 100 and appears as 100 by 50. A picture that fits is not enlarged.
    const qreal ratio = label->devicePixelRatioF();
    const QSize room = label->contentsRect().size() * ratio;
    QPixmap shown = picture.width() > room.width() || picture.height() > room.height()
                        ? picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                        : picture;
    // Without the ratio the picture in this example would be laid out at 200 by 100 logical
    // pixels, twice the width of the label.
    shown.setDevicePixelRatio(ratio);
    label->setPixmap(shown);
    label->setAccessibleName(FromStd(GetInstrumentName(static_cast<BYTE>(instrument))));
}

void CSangatView::ShowChannelInfo(int index)
{
    CDisplay* info = Channel(index).info;
    const auto lines = ChannelInfoLines(m_document.Channel(index));
    // kInfoLineY has five entries, so ChannelInfoLines must not return more than five lines.
    for (std::size_t line = 0; line < lines.size(); ++line)
        info->SetText(kInfoX, kInfoLineY[line], FromStd(lines[line]));
}

// Writes the two fixed captions and then the numbers. Later changes go through OnBeatPanelChanged
// alone, which redraws just the numbers.
void CSangatView::DrawBeatPanel()
{
    m_beatPanel->SetText(kBeatLabel.x(), kBeatLabel.y(), tr("Current Beat: "));
    m_beatPanel->SetText(kCyclesLabel.x(), kCyclesLabel.y(), tr("Cycles Completed: "));
    OnBeatPanelChanged();
}

void CSangatView::OnBeatPanelChanged()
{
    m_beatPanel->SetText(kBeatValue.x(), kBeatValue.y(), QString::number(m_transport.ShownBeat()));
    m_beatPanel->SetText(kCyclesValue.x(), kCyclesValue.y(), QString::number(m_transport.ShownCycles()));
}

void CSangatView::UpdateButtons()
{
    const PlayerTransport::PlayState state = m_transport.State();
    // The play state is the index into this table, so its values must run from 0 to 2 in the order
    // of the icons play, pause, resume. A new state needs an icon here.
    static const QString icons[] = {QStringLiteral(":/sangat/play.svg"), QStringLiteral(":/sangat/pause.svg"),
                                    QStringLiteral(":/sangat/resume.svg")};
    m_play->setIcon(QIcon(icons[static_cast<int>(state)]));
    const QString action = tr(PlayButtonAction(state).c_str());
    m_play->setToolTip(action);
    m_play->setAccessibleName(action);
    for (QToolButton* button : {m_stop, m_rewind, m_forward})
        button->setEnabled(TransportButtonsEnabled(state));
    for (CChannelPanel* panel : m_channels)
        panel->enable->setEnabled(EnableBoxesEnabled(state));
}

void CSangatView::UpdateChannelControls(int index)
{
    CChannelPanel& panel = Channel(index);
    // The enable box is in none of the groups below, because its state depends on playing and is
    // set by UpdateButtons.
    const ChannelControlRules rules = ChannelControls(m_document, index);
    for (QWidget* list : {static_cast<QWidget*>(panel.kind), static_cast<QWidget*>(panel.instrument),
                          static_cast<QWidget*>(panel.composition), static_cast<QWidget*>(panel.instrumentCaption),
                          static_cast<QWidget*>(panel.compositionCaption)})
        list->setEnabled(rules.lists);
    panel.fileBox->setEnabled(rules.fileBox);
    panel.browse->setEnabled(rules.fileBox);
    for (QWidget* other : {static_cast<QWidget*>(panel.picture), static_cast<QWidget*>(panel.volume),
                           static_cast<QWidget*>(panel.volumeCaption), static_cast<QWidget*>(panel.tempo),
                           static_cast<QWidget*>(panel.tempoCaption), static_cast<QWidget*>(panel.tempoUnit),
                           static_cast<QWidget*>(panel.selectFile), static_cast<QWidget*>(panel.info)})
        other->setEnabled(rules.others);
    // The tempo controls are in the group above as well: one rule decides whether they can be
    // used, this one whether they are seen.
    for (QWidget* tempo : {static_cast<QWidget*>(panel.tempoCaption), static_cast<QWidget*>(panel.tempo),
                           static_cast<QWidget*>(panel.tempoUnit)})
        tempo->setVisible(rules.tempoVisible);
}

void CSangatView::MarkModified()
{
    // ShowDocument clears the flag while it fills the controls, so only changes made after that
    // reach the document's modified flag and the window's title.
    if (!m_initialised)
        return;
    m_document.SetModifiedFlag();
    emit documentModified();
}

void CSangatView::OnPlayClicked()
{
    if (m_transport.State() == PlayerTransport::PlayState::Stopped) {
        // StartPlayback runs under the wait cursor, which goes when this block is left. In the
        // other states the transport handles the button without it.
        const WaitCursor wait;
        m_transport.StartPlayback();
        return;
    }
    m_transport.PlayButton();
}

void CSangatView::PlayStopCommand()
{
    if (m_transport.State() == PlayerTransport::PlayState::Stopped) {
        // Starting goes through OnPlayClicked, so that this command shows the wait cursor too.
        OnPlayClicked();
        return;
    }
    m_transport.PlayStopCommand();
}

void CSangatView::OnPlayStateChanged(PlayerTransport::PlayState) { UpdateButtons(); }

void CSangatView::OnTimerNeeded(bool run)
{
    if (run)
        m_timer.start();
    else
        m_timer.stop();
}

// Queued with the view as its context, so the call is dropped if the view is destroyed before the
// event loop reaches it.
void CSangatView::PostTempoStep()
{
    // The step follows once the notification that caused it has been handled.
    QMetaObject::invokeMethod(this, [this] { m_transport.StepTempo(); }, Qt::QueuedConnection);
}

void CSangatView::OnTempoStepped(float tempo)
{
    m_tempo->SetNumber(tempo);
    // A tempo step during playing counts as a change to the document, just like a tempo typed by
    // the user.
    MarkModified();
}
