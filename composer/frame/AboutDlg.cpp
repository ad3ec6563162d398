/*
 * Builds one dialog that serves both as a modal-style About box closed by its OK button and as a
 * timed splash window. ShowAsSplash switches to the second form, and m_splash then makes a click
 * close the window.
 */
#include "AboutDlg.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About Velora"));
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel;
    picture->setPixmap(QIcon(QStringLiteral(":/composer/velora.svg")).pixmap(64, 64));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    auto* name = new QLabel(QStringLiteral("<b>Velora</b>"));
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    auto* version = new QLabel(VersionText());
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto* purpose = new QLabel(tr("Composer for Indian classical and folk instruments"));
    purpose->setAlignment(Qt::AlignCenter);
    layout->addWidget(purpose);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QString CAboutDlg::VersionText() { return tr("Version %1").arg(QStringLiteral(VELORA_VERSION)); }

void CAboutDlg::ShowAsSplash(int milliseconds)
{
    m_splash = true;
    // Closing deletes the object, so a dialog shown this way must have been created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    // Set before show(), because changing the flags of a visible widget hides it.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    for (QDialogButtonBox* buttons : findChildren<QDialogButtonBox*>())
        buttons->hide();
    show();
    // With the dialog as its context, the timer does nothing if a click has already closed and
    // deleted it.
    QTimer::singleShot(milliseconds, this, &QWidget::close);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event)
{
    if (m_splash)
        close();
    else
        QDialog::mousePressEvent(event);
}
