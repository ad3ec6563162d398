/*
 * Reads and shows plain decimal numbers for the spin field, always with a point whatever the
 * user's locale.
 */
#include "NumEdit.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

CNumEdit::CNumEdit(QWidget* parent) : CFieldSpinBox(parent)
{
    SetRange(-1e9, 1e9);
    Update();
}

void CNumEdit::SetDecimals(int decimals)
{
    m_decimals = std::max(decimals, 0);
    Update();
}

std::optional<double> CNumEdit::TypedNumber() const { return Parse(lineEdit()->text()); }

std::optional<double> CNumEdit::Parse(const QString& text) const
{
    // Accepts "5.", ".5" and "-3.25", but not a lone "-" or ".", which stay intermediate while
    // typing.
    static const QRegularExpression number(QStringLiteral("^\\s*-?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    return QLocale::c().toDouble(text.trimmed());
}

QString CNumEdit::Format(double value) const
{
    QString text = QString::number(value, 'f', m_decimals);
    // Only zeros after a point may go: with 2 decimals 2.50 becomes "2.5" and 3.00 becomes "3",
    // but "100" must keep its zeros.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative such as -0.2 rounds to "-0" without decimals.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

bool CNumEdit::IsAllowedCharacter(QChar c) const
{
    return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(' ');
}
