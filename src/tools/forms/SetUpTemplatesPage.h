#pragma once

#include <QWidget>

class ClickListWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;
class RadioGroupBox;
class SetUpShared;

// The astro-template page of the chart set-up dialog (TSAstroTemplateAuto):
// the astro-template files of the template set and the templates of the
// chosen one, made from the main window's current settings.
//
// Opening another file changes the group of chart-setup files: the page
// then sends groupChanged() and the dialog opens the group's first file.
class SetUpTemplatesPage : public QWidget {
    Q_OBJECT

public:
    SetUpTemplatesPage(SetUpShared& shared, QWidget* parent = nullptr);

    // The files, the templates and the group record of the current file
    // from the options.
    void fillFromOptions();
    // The main window's choice of an astro-template file, by file name.
    void selectTemplateFile(const QString& fileName);
    // The astro-template files listed again (another template set) and the
    // current one opened.
    void refillTemplateFiles();
    // The template with that Id shown as chosen, without applying it again;
    // nothing when it is not listed.
    void reselectTemplate(int id);
    // The file and template choices, disabled while the editor is unlocked.
    void setChoicesEnabled(bool enabled);
    void applyLanguage();
    // Before the open file is left (another file opened, the dialog
    // closed): its group record changed here and not saved ("Grupo", the
    // visibility, "Asp. Eclip/Asc") is saved into it when the user says so,
    // else given up. A save that fails is told.
    void settleEditedGroup();

signals:
    // Another astro-template file is about to be loaded, whose group takes
    // the place of the chart setup's.
    void groupChanging();
    // Another astro-template file is open (refill: its group's chart-setup
    // files are to be listed again).
    void groupChanged(bool refill);
    // The user changed the group field (SEEsquemaGrupo).
    void groupEdited();

private:
    void CBTemplateAstroChange();
    void LBTemplateAstroClick();
    // Tag 1 a new template, Tag 0 the chosen one's name and description.
    void SBTempAstroEditClick(int tag);
    void SBTempAstroSaveClick();
    void SBTempAstroDelClick();
    void SBFileAsqAddClick();
    void SBFileAsqSaveClick();
    void SBFileAsqSaveAsClick();
    void SBFileAsqDelClick();
    void RGIsAspEclipAscClick();
    void UpdateTemplateButtons();

    // Loads the file chosen in CBTemplateAstro into the options and the
    // chart setup; false, said so and nothing changed, when it is gone or
    // cannot be read.
    bool openChosenFile();
    void fillTemplateLists();
    // The group record's controls from the options, as the open file holds
    // it (remembered, to see what is changed later).
    void showGroupRecord();
    void rememberGroupRecord();
    bool groupRecordEdited() const;
    void saveGroupRecord();
    void selectTemplateId(int id);
    QString asvFolder() const;

    SetUpShared& m_shared;
    QWidget* PanelContTemplateAstro = nullptr;
    QWidget* PanelTopTemplateAstro = nullptr;
    QLabel* LabelConfigurations = nullptr;
    QComboBox* CBTemplateAstro = nullptr;
    QToolButton* SBFileAsqAdd = nullptr;
    QToolButton* SBFileAsqSave = nullptr;
    QToolButton* SBFileAsqSaveAs = nullptr;
    QToolButton* SBFileAsqDel = nullptr;
    QCheckBox* CBTemplateIsVisible = nullptr;
    RadioGroupBox* RGIsAspEclipAsc = nullptr;
    QLabel* LabelEsquemas = nullptr;
    QToolButton* SBTempAstroNew = nullptr;
    QToolButton* SBTempAstroEdit = nullptr;
    QToolButton* SBTempAstroSave = nullptr;
    QToolButton* SBTempAstroDel = nullptr;
    QLabel* LabelGrupoEs = nullptr; // "Grupo", the label of SEEsquemaGrupo
    QSpinBox* SEEsquemaGrupo = nullptr;
    ClickListWidget* LBTemplateAstro = nullptr;
    QPlainTextEdit* MDescAstroTemplate = nullptr;
    // The group record as last read, saved or given up: group, visibility,
    // "Asp. Eclip/Asc".
    int m_storedGroup = 0;
    bool m_storedVisible = true;
    int m_storedCross = 0;
};
