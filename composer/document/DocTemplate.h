#pragma once
// The four kinds of window on a composition and the file types their documents open. Only the File
// Info kind carries file types; it names the extensions ".vlc;.vlp;.tal".

#include "composer/document/WindowKind.h"

#include <QString>
#include <QStringList>

class CVLDoc;

struct CDocTemplate {
    WindowKind kind;
    int resourceId;      // 128 File Info, 126 All Tracks, 127 Piano Roll, 129 Composer
    QString windowTitle; // "File Info", "All Tracks", "Piano Roll", "Composer"
};

// The templates in the order they are registered.
const CDocTemplate* DocTemplates();
int NumDocTemplates();
const CDocTemplate& DocTemplateOf(WindowKind kind);

// The extensions the composer opens, as the File Info template lists them: ".vlc;.vlp;.tal".
QString DocumentExtensions();
// The open dialog's pattern: "*" after every ";" and before the first extension.
QString FilterPattern(const QString& extensions);
// The open dialog's filters: the file types (matched without regard to case) and all files.
QStringList OpenFileFilters();
// The save dialog's filters: a composition and a music part, both written as a composition.
QStringList SaveFileFilters();

enum class DocMatch { kNoMatch, kNative, kAlreadyOpen };
// How a path matches the composer's file types: already open in `openDocument` (may be null), or an
// extension of the list, compared without regard to case.
DocMatch MatchDocType(const QString& path, const CVLDoc* openDocument);
