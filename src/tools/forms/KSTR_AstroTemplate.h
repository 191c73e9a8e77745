#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The small modal dialog that asks for an astro template's name (at most
// 100 characters, required) and description (at most 500 characters,
// several lines).
class TFormAstroTemplate : public QDialog {
    Q_OBJECT

public:
    explicit TFormAstroTemplate(QWidget* parent = nullptr);

    // The name and description accepted (the description in its shown
    // form, with line breaks).
    QString Name() const;
    QString Desc() const;
    // Shows a template's name and description (in its shown form), the texts
    // that Cancel then goes back to without asking.
    void setTexts(const QString& name, const QString& desc);

    QLineEdit* ENameAstroTemplate = nullptr;
    QPlainTextEdit* MNameAstroTemplate = nullptr;
    QLabel* LabelName = nullptr;
    QLabel* LabelDesc = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

public slots:
    // OK with an empty name keeps the dialog open.
    void accept() override;
    // Cancel, Escape or closing after the texts were changed asks first
    // whether they may be thrown away.
    void reject() override;

private:
    QString m_loadedName;
    QString m_loadedDesc;
};

// Shows the dialog modally for a new template (caption astrology text 74,
// empty fields) or to edit one (caption text 76, its name and stored
// description). True when OK closed it; name and desc then hold the
// accepted texts, the description in stored form ("^~" for line breaks).
bool ShowAstroTemplateDialog(QWidget* parent, bool edit, QString& name, QString& desc);
