#pragma once
// The open composition as the composer's windows see it: the GUI-free composition document, the views
// that show it, its file name and modified flag, and the live performance that sounds its tracks'
// instruments. Every change of the selection, the cursor, the markers, the loop points or the track
// list goes through here so that each view hears of it.

#include "composer/document/VLView.h"
#include "scorekit/document/CompositionDocument.h"

#include <QObject>
#include <QString>

#include <vector>

class ComposerEngine;

class CVLDoc : public QObject, private DocumentListener {
    Q_OBJECT

public:
    CVLDoc(ComposerEngine& engine, CompositionDocument::NewCompositionDefaults defaults);
    ~CVLDoc() override;

    // The composition itself, for reading and for edits that the caller reports (SetModifiedFlag,
    // TrackChanged).
    CompositionDocument& Core() { return m_core; }
    const CompositionDocument& Core() const { return m_core; }
    CVLFileInfo& GetInfo() { return m_core.GetInfo(); }
    CTrack* GetTrack(int index) const { return m_core.GetTrack(index); }
    CTrack* GetCurrentTrack() const { return m_core.GetCurrentTrack(); }
    int GetCurrentTrackIndex() const { return m_core.GetCurrentTrackIndex(); }
    int GetNumTracks() const { return m_core.GetNumTracks(); }
    int GetCursorPos() const { return m_core.GetCursorPos(); }
    ComposerEngine& Engine() { return m_engine; }

    // A new composition with one default track, its instrument sounding.
    void OnNewDocument();
    // Reads the file; true when a composition is open afterwards (the file's, or a new one after a
    // message for a damaged file, which then belongs to no file). False when the file could not be
    // read at all, the document then being as it was.
    bool OnOpenDocument(const QString& path);
    // Saves in the composition format; false after a message when that failed.
    bool OnSaveDocument(const QString& path);
    // Stops the sound of this composition: playback and the live instruments.
    void OnCloseDocument();

    // The file of the composition, empty for one never saved.
    const QString& GetPathName() const { return m_pathName; }
    void SetPathName(const QString& path);
    // The file name shown in titles ("Untitled" for a new composition).
    QString GetTitle() const;
    // True when the composition was read from a taal file, which is only ever written as a composition.
    bool IsFromTaalFile() const;

    bool IsModified() const { return m_core.IsModified(); }
    void SetModifiedFlag(bool modified = true);

    // Tracks: each change is told to the views.
    int AddTrack(const CTrack* source, int index);
    void RemoveTrack(int index, bool destroy);
    void ClearTrack(int index);
    void SetCurrentTrack(int index);
    // The views that show the track reload it (after an edit through Core()).
    void TrackChanged(int track) override;
    // Downloads every track's instrument to the live performance, in track order.
    void LoadTrackInstruments();
    bool ImportTrackFromFile(const QString& path);

    void SetCursorPos(int time, CompositionDocument::CursorMove mode, bool notify);
    void InsertMarker(int time);
    void DeleteMarker(int time);
    void SetLoopPoints(int begin, int end);

    // Views.
    void AddView(CVLView* view);
    void RemoveView(CVLView* view);
    const std::vector<CVLView*>& Views() const { return m_views; }
    // The first view of class T, or null.
    template <class T>
    T* FindView() const
    {
        for (CVLView* view : m_views)
            if (T* found = dynamic_cast<T*>(view))
                return found;
        return nullptr;
    }
    void RedrawAllViews();
    void UpdateViewExtents();
    // Every view but `sender` shows the information record again.
    void UpdateAllViews(CVLView* sender);
    // Passes the zoom settings to the views, then has them recompute their extents.
    void SetZoom(int pixelsPerBeat, int rowHeight);

signals:
    // Anything the main window's command rules look at may have changed.
    void stateChanged();
    void modifiedChanged(bool modified);
    void titleChanged();
    // The cursor moved; `notify` asks the transport bar to show it.
    void cursorMoved(int previous, int current, bool notify);
    // The list of views changed; `lastViewGone` when none is left.
    void viewsChanged(bool lastViewGone);

private:
    // DocumentListener
    void CurrentTrackChanged(int previous, int current) override;
    void CursorMoved(int previous, int current, bool notify) override;
    void MarkerInserted(int time) override;
    void MarkerDeleted(int time) override;
    void LoopPointsChanged(int begin, int end) override;
    void TrackInstrumentChanging(int track, instrumentID from, instrumentID to, BYTE channel) override;

    template <class F>
    void ForEachView(F&& call)
    {
        const std::vector<CVLView*> views = m_views; // a view may close while it is told
        for (CVLView* view : views)
            call(*view);
    }
    void CompositionReplaced();
    // Tells the views and the frame what an operation of the core changed.
    void AfterChange(bool wasModified);

    CompositionDocument m_core;
    ComposerEngine& m_engine;
    std::vector<CVLView*> m_views;
    QString m_pathName;
};
