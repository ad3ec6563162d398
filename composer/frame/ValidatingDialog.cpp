/*
 * Builds a form above an OK and Cancel row. Derived dialogs add their rows through Fields() and
 * report each check with SetValid or SetInvalid, which keep the flag, the error text and the OK
 * button in step. A dialog that calls neither stays valid, with OK enabled.
 */
#include "ValidatingDialog.h"

#include "interfaces/framework/StringTable.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

CValidatingDialog::CValidatingDialog(QWidget* parent, const QString& title)
    : QDialog(parent), m_fields(new QFormLayout),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel))
{
    setWindowTitle(title);
    setWindowIcon(QIcon(QStringLiteral(":/composer/velora.svg")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_fields);
    layout->addWidget(m_buttons);
    // QDialog's accept and reject are virtual, so a derived dialog's overrides run from these
    // connections.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QPushButton* CValidatingDialog::OkButton() const { return m_buttons->button(QDialogButtonBox::Ok); }

void CValidatingDialog::SetValid()
{
    m_valid = true;
    m_errorText.clear();
    OkButton()->setEnabled(true);
    OkButton()->setToolTip(QString());
}

void CValidatingDialog::SetInvalid(const QString& reason)
{
    m_valid = false;
    m_errorText = reason;
    OkButton()->setEnabled(false);
    OkButton()->setToolTip(reason);
}

QString CValidatingDialog::Resource(int id)
{
    // The length is passed along because a string_view need not end in a null character.
    const std::string_view text = LoadString(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
