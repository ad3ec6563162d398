/*
 * Connects the composition core with the views, the audio engine and the Qt signals that the
 * windows listen to. An edit notes the modified flag, lets the core do the work, tells the views
 * what changed and ends in AfterChange(), which compares the flag with its earlier value. The
 * document also registers as the core's listener, and the handlers near the end pass changes on to
 * the views and the engine. Views are held as plain pointers that the document does not own, so a
 * view must be removed before it is destroyed.
 */
#include "VLDoc.h"

#include "composer/engine/ComposerEngine.h"

#include <QFileInfo>
#include <QWidget>

#include <algorithm>

CVLDoc::CVLDoc(ComposerEngine& engine, CompositionDocument::NewCompositionDefaults defaults) : m_engine(engine)
{
    m_core.SetNewCompositionDefaults(std::move(defaults));
    m_core.SetListener(this);
}

CVLDoc::~CVLDoc()
{
    // The core must not call back into a document that is being destroyed. Views that outlive it
    // get a null document instead of a dangling pointer.
    m_core.SetListener(nullptr);
    for (CVLView* view : m_views)
        view->m_document = nullptr;
}

void CVLDoc::OnNewDocument()
{
    m_core.NewComposition();
    SetPathName(QString());
    LoadTrackInstruments();
    CompositionReplaced();
}

bool CVLDoc::OnOpenDocument(const QString& path)
{
    switch (m_core.Open(path.toStdString())) {
    // Returns before the path or the views are touched.
    case CompositionDocument::OpenResult::kCannotRead:
        return false;
    case CompositionDocument::OpenResult::kLoaded:
        SetPathName(path);
        break;
    case CompositionDocument::OpenResult::kReplaced:
        // Without a path the composition counts as untitled, so a later save asks for a name
        // instead of writing over the file that was opened.
        SetPathName(QString());
        break;
    }
    // Goes to the core directly, skipping AfterChange(), because CompositionReplaced() sends the
    // signals below whatever the flag was before.
    m_core.SetModifiedFlag(false);
    LoadTrackInstruments();
    CompositionReplaced();
    return true;
}

bool CVLDoc::OnSaveDocument(const QString& path)
{
    const bool wasModified = IsModified();
    if (!m_core.Save(path.toStdString()))
        return false;
    SetPathName(path);
    AfterChange(wasModified);
    return true;
}

void CVLDoc::OnCloseDocument()
{
    // Sound stops first, so that no instrument is unloaded while it is playing.
    m_engine.StopAll();
    m_engine.UnloadAll();
}

void CVLDoc::SetPathName(const QString& path)
{
    if (path == m_pathName)
        return;
    m_pathName = path;
    emit titleChanged();
}

QString CVLDoc::GetTitle() const
{
    return m_pathName.isEmpty() ? tr("Untitled") : QFileInfo(m_pathName).fileName();
}

// Judged by the version in the header, not by the extension of the path.
bool CVLDoc::IsFromTaalFile() const { return m_core.GetHeader().version == kTaalFileVersion; }

void CVLDoc::SetModifiedFlag(bool modified)
{
    const bool wasModified = IsModified();
    m_core.SetModifiedFlag(modified);
    AfterChange(wasModified);
}

// `wasModified` must be read before the change, or a flip goes unnoticed. The modified and title
// signals are sent only on a flip, stateChanged on each call.
void CVLDoc::AfterChange(bool wasModified)
{
    if (wasModified != IsModified()) {
        emit modifiedChanged(IsModified());
        emit titleChanged();
    }
    emit stateChanged();
}

int CVLDoc::AddTrack(const CTrack* source, int index)
{
    const bool wasModified = IsModified();
    const int previous = GetCurrentTrackIndex();
    const int added = m_core.AddTrack(source, index);
    if (added < 0)
        return added;
    // Views learn of the new track before it is reported as current, so they know it when the
    // selection moves.
    ForEachView([added](CVLView& view) { view.OnTrackInserted(added); });
    CurrentTrackChanged(previous, added);
    AfterChange(wasModified);
    return added;
}

void CVLDoc::RemoveTrack(int index, bool destroy)
{
    const bool wasModified = IsModified();
    const int previous = GetCurrentTrackIndex();
    if (!GetTrack(index))
        return;
    m_core.RemoveTrack(index, destroy);
    ForEachView([index](CVLView& view) { view.OnTrackRemoved(index); });
    // Removing the current track can leave the index the same while it names another track, so
    // comparing indexes is not enough. With track 2 current and removed, the views are told -1 as
    // the previous track, since the old one no longer exists.
    if (GetCurrentTrackIndex() != previous || index == previous)
        CurrentTrackChanged(previous == index ? -1 : previous, GetCurrentTrackIndex());
    AfterChange(wasModified);
}

void CVLDoc::ClearTrack(int index)
{
    const bool wasModified = IsModified();
    // -1 stands for the current track. It is resolved here because the views need a real index.
    const int cleared = index == -1 ? GetCurrentTrackIndex() : index;
    m_core.ClearTrack(index);
    TrackChanged(cleared);
    AfterChange(wasModified);
}

void CVLDoc::SetCurrentTrack(int index)
{
    m_core.SetCurrentTrack(index);
    emit stateChanged();
}

void CVLDoc::TrackChanged(int track)
{
    ForEachView([track](CVLView& view) { view.OnTrackChanged(track); });
    emit stateChanged();
}

void CVLDoc::LoadTrackInstruments()
{
    for (const auto& track : m_core.GetTracks()) {
        // The instrument is downloaded before the program change selects it on the track's
        // channel.
        m_engine.DownloadInstrument(track->m_instrument, track->m_channel);
        m_engine.SendProgChange(track->m_instrument, track->m_channel);
    }
}

bool CVLDoc::ImportTrackFromFile(const QString& path)
{
    const bool wasModified = IsModified();
    const bool imported = m_core.ImportTrackFromFile(path.toStdString());
    if (imported) {
        UpdateViewExtents();
        RedrawAllViews();
    }
    // Runs after a failed import too, so a flag the core may have changed is still reported.
    AfterChange(wasModified);
    return imported;
}

void CVLDoc::SetCursorPos(int time, CompositionDocument::CursorMove mode, bool notify)
{
    m_core.SetCursorPos(time, mode, notify);
}

void CVLDoc::InsertMarker(int time)
{
    const bool wasModified = IsModified();
    m_core.InsertMarker(time);
    AfterChange(wasModified);
}

void CVLDoc::DeleteMarker(int time)
{
    const bool wasModified = IsModified();
    m_core.DeleteMarker(time);
    AfterChange(wasModified);
}

void CVLDoc::SetLoopPoints(int begin, int end) { m_core.SetLoopPoints(begin, end); }

void CVLDoc::AddView(CVLView* view)
{
    // A second entry would make the view receive each notification twice.
    if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    view->m_document = this;
    m_views.push_back(view);
    emit viewsChanged(false);
    emit stateChanged();
}

void CVLDoc::RemoveView(CVLView* view)
{
    const auto found = std::find(m_views.begin(), m_views.end(), view);
    if (found == m_views.end())
        return;
    m_views.erase(found);
    view->m_document = nullptr;
    // True tells the application that the last view has gone, which leads it to close the
    // composition.
    emit viewsChanged(m_views.empty());
    emit stateChanged();
}

void CVLDoc::RedrawAllViews()
{
    ForEachView([](CVLView& view) {
        // A view may have no widget. update() only schedules a repaint, so several calls in a row
        // cost little.
        if (QWidget* widget = view.ViewWidget())
            widget->update();
    });
}

void CVLDoc::UpdateViewExtents()
{
    ForEachView([](CVLView& view) { view.UpdateExtents(); });
}

void CVLDoc::UpdateAllViews(CVLView* sender)
{
    ForEachView([sender](CVLView& view) {
        // The sender is skipped because it made the change; with a null sender every view is
        // updated.
        if (&view != sender)
            view.OnUpdate(sender);
    });
    emit stateChanged();
}

void CVLDoc::SetZoom(int pixelsPerBeat, int rowHeight)
{
    ForEachView([pixelsPerBeat, rowHeight](CVLView& view) { view.OnZoomChanged(pixelsPerBeat, rowHeight); });
    // Extents are worked out again only after all views have the new scale.
    UpdateViewExtents();
}

void CVLDoc::CompositionReplaced()
{
    // Views drop the old composition first. The signals then go out unconditionally, as the new
    // composition may have the same modified flag as the old one.
    ForEachView([](CVLView& view) { view.OnCompositionReplaced(); });
    emit modifiedChanged(IsModified());
    emit titleChanged();
    emit stateChanged();
}

void CVLDoc::CurrentTrackChanged(int previous, int current)
{
    ForEachView([previous, current](CVLView& view) { view.OnCurrentTrackChanged(previous, current); });
    RedrawAllViews();
    emit stateChanged();
}

void CVLDoc::CursorMoved(int previous, int current, bool notify)
{
    // Views follow the cursor whatever `notify` says; the flag is only passed on with the signal.
    ForEachView([previous, current](CVLView& view) { view.OnCursorMoved(previous, current); });
    emit cursorMoved(previous, current, notify);
    emit stateChanged();
}

void CVLDoc::MarkerInserted(int time)
{
    ForEachView([time](CVLView& view) { view.OnMarkerInserted(time); });
}

void CVLDoc::MarkerDeleted(int time)
{
    ForEachView([time](CVLView& view) { view.OnMarkerDeleted(time); });
}

void CVLDoc::LoopPointsChanged(int begin, int end)
{
    ForEachView([begin, end](CVLView& view) { view.OnLoopPointsChanged(begin, end); });
}

void CVLDoc::TrackInstrumentChanging(int, instrumentID from, instrumentID to, BYTE channel)
{
    // The old instrument is unloaded before the new one is downloaded, and the program change
    // comes last because it needs the new one in place.
    m_engine.UnloadInstrument(from);
    m_engine.DownloadInstrument(to, channel);
    m_engine.SendProgChange(to, channel);
}
