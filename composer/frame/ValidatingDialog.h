#pragma once
// A modal dialog that checks its entries as they are typed: while an entry is wrong its OK button is
// disabled and says why in its tooltip.

#include <QDialog>

class QDialogButtonBox;
class QFormLayout;
class QPushButton;

class CValidatingDialog : public QDialog {
    Q_OBJECT

public:
    QPushButton* OkButton() const;
    // The reason OK is disabled; empty while every entry is valid.
    const QString& ErrorText() const { return m_errorText; }
    bool IsValid() const { return m_valid; }

protected:
    CValidatingDialog(QWidget* parent, const QString& title);

    // The dialog's fields, one labelled row each, above the buttons.
    QFormLayout* Fields() const { return m_fields; }
    QDialogButtonBox* Buttons() const { return m_buttons; }
    // OK enabled without a tooltip.
    void SetValid();
    // OK disabled, with `reason` as its tooltip.
    void SetInvalid(const QString& reason);
    // The text of string resource `id`.
    static QString Resource(int id);

private:
    QFormLayout* m_fields;
    QDialogButtonBox* m_buttons;
    QString m_errorText;
    bool m_valid = true;
};
