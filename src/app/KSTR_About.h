#pragma once

// The about box: the product lines of the splash window and links to the
// maker's web site and tutorial (installed texts; a link without an address
// is not shown).

#include "ui_KSTR_About.h"

#include <QDialog>

class TFormAbout : public QDialog, public Ui::FormAbout {
    Q_OBJECT

public:
    explicit TFormAbout(QWidget* parent = nullptr);

public slots:
    void LabelKitClick();
    void LabelAyudaLocalClick();

private:
    QString m_webSite;
    QString m_tutorial;
};

// Shows the about box modally; showHints follows the set-up's hint flag.
void ShowAboutBox(QWidget* parent, bool showHints);
