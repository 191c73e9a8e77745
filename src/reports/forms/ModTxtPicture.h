#pragma once

// The report-text editor's picture page, the detail page of the Imagenes
// table: the astro-template file, chart setup and astro template chosen
// from their lists, the size and the aspect preset, composed into the
// chart-picture reference of the row (its Parametro), and shown back from
// the reference of the row selected. The reference text itself is shown in
// author mode only.

#include "reports/forms/ModTxtParts.h"

#include <QObject>
#include <QString>

class ClickListWidget;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QWidget;
class TFormModTxt;

class ModTxtPicture : public QObject {
    Q_OBJECT

public:
    ModTxtPicture(TFormModTxt& window, const ModTxtParts& parts, ModTxtState& state);
    ~ModTxtPicture() override;

    QWidget* page() const { return m_page; }

    // -- Controls ------------------------------------------------------------
    QLabel* LabelFilterEsquemas = nullptr;
    QLabel* LabelTemplatesFM = nullptr;
    QLabel* LabelConfiguraciones = nullptr;
    // Each reacts to every click on an entry, the one already chosen too.
    ClickListWidget* LBTemplateConf = nullptr;
    ClickListWidget* LBTemplateRdx = nullptr;
    ClickListWidget* LBTemplateEsq = nullptr;
    QButtonGroup* RGSizeGraph = nullptr;
    QButtonGroup* RGFilterAspecto = nullptr;
    QLabel* PanelStatusTableRadixIdentificador = nullptr;
    QWidget* PDBERadixIdentificador = nullptr;
    QLineEdit* DBERadixIdentificador = nullptr;

    // -- Commands ------------------------------------------------------------
    // Shows the Parametro of the current Imagenes row in the picture choices.
    void TableImagenesAfterScroll();
    void ComposePictureParam();

    // -- For the window and the other parts ----------------------------------
    // The panel of the Parametro text is visible in author mode only.
    void setAuthorMode(bool on);
    // The labels taken from the language texts.
    void applyLanguageTexts();
    // Fills the astro-template file list (again after the set-up dialog
    // changed files), the choice lists not reacting meanwhile.
    void fillTemplateFiles();
    void refillTemplateFiles();
    // The row's Parametro.
    QString parameter() const;
    void setParameter(const QString& text);
    void clearParameter();
    void setEditorsEnabled(bool on);

private:
    void buildPage();
    void connectControls();
    void loadTemplateFile();
    void setStatus(bool valid);

    TFormModTxt& m_window;
    const ModTxtParts& m_parts;
    ModTxtState& m_state;
    QWidget* m_page = nullptr;
    QString m_pictureParam = QStringLiteral("NA"); // the reference composed from the choices
};
