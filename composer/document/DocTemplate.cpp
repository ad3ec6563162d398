/*
 * Holds the fixed table of window kinds and the file types a composition can be opened from or
 * saved as. The open dialog's filters and the test of a path both read the one list in
 * DocumentExtensions(), while the save filters are literals of their own. MatchDocType() decides
 * from the path and the open document alone, without reading the file's contents.
 */
#include "DocTemplate.h"

#include "composer/document/VLDoc.h"

#include <QFileInfo>

namespace {

const CDocTemplate kTemplates[] = {
    {WindowKind::FileInfo, 128, QStringLiteral("File Info")},
    {WindowKind::Sequencer, 126, QStringLiteral("All Tracks")},
    {WindowKind::PianoRoll, 127, QStringLiteral("Piano Roll")},
    {WindowKind::Composer, 129, QStringLiteral("Composer")},
};

// "*.vlc" as a wildcard that matches the extension in any case: "*.[vV][lL][cC]".
QString CaseFreeWildcard(const QString& pattern)
{
    QString wildcard;
    for (const QChar c : pattern)
        wildcard += c.isLetter() ? QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper()) : QString(c);
    return wildcard;
}

bool SamePath(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    // A missing file has an empty canonical path, so without exists() any two missing files would
    // count as the same one. The canonical comparison catches a file reached through a symbolic
    // link.
    return first.absoluteFilePath() == second.absoluteFilePath() ||
           (first.exists() && first.canonicalFilePath() == second.canonicalFilePath());
}

} // namespace

const CDocTemplate* DocTemplates() { return kTemplates; }
int NumDocTemplates() { return static_cast<int>(std::size(kTemplates)); }

const CDocTemplate& DocTemplateOf(WindowKind kind)
{
    for (const CDocTemplate& docTemplate : kTemplates)
        if (docTemplate.kind == kind)
            return docTemplate;
    // A kind without an entry gets the first one, File Info, so the table's order matters here.
    return kTemplates[0];
}

QString DocumentExtensions() { return QStringLiteral(".vlc;.vlp;.tal"); }

QString FilterPattern(const QString& extensions)
{
    QString pattern = QStringLiteral("*") + extensions;
    pattern.replace(QLatin1Char(';'), QStringLiteral(";*"));
    return pattern;
}

QStringList OpenFileFilters()
{
    QStringList wildcards;
    for (const QString& pattern : FilterPattern(DocumentExtensions()).split(QLatin1Char(';')))
        wildcards << CaseFreeWildcard(pattern);
    return {QStringLiteral("Velora Files (%1)").arg(wildcards.join(QLatin1Char(' '))),
            QStringLiteral("All Files (*)")};
}

QStringList SaveFileFilters()
{
    return {QStringLiteral("Velora Composition (*.vlc)"), QStringLiteral("Velora Music Part (*.vlp)")};
}

DocMatch MatchDocType(const QString& path, const CVLDoc* openDocument)
{
    if (openDocument && !openDocument->GetPathName().isEmpty() && SamePath(openDocument->GetPathName(), path))
        return DocMatch::kAlreadyOpen;
    // The last dot counts: "raga.v2.VLC" gives ".VLC", which matches ".vlc".
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return DocMatch::kNoMatch;
    const QString extension = path.mid(dot);
    for (const QString& known : DocumentExtensions().split(QLatin1Char(';')))
        if (extension.compare(known, Qt::CaseInsensitive) == 0)
            return DocMatch::kNative;
    return DocMatch::kNoMatch;
}
