#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class SetUpShared;

// The chart-setup page of the chart set-up dialog (TSRdxCfg): the
// chart-setup files of the astro-template group, the open file's header,
// its tables T1..Tn with the export and import of one table, and the lock
// of the parameter editor, which the dialog places in the tables tab.
//
// The page sends paramsToShow() whenever the controls of the editor are to
// show the chosen table again (another file, table or reload) and
// lockChanged() when the editor is locked or unlocked.
class SetUpRdxPage : public QWidget {
    Q_OBJECT

public:
    SetUpRdxPage(SetUpShared& shared, QWidget* editor, QWidget* parent = nullptr);

    // The files of the group listed, the current one chosen and its header
    // shown (at creation).
    void fillFromOptions();
    // The main window's choice of a chart-setup file, by file name.
    void selectRdxFile(const QString& fileName);
    // Another astro-template file opened: its group's first file (the list
    // refilled first when refill).
    void openFirstFile(bool refill);
    // Closing: a modified header is saved when the user says so.
    void askToSaveHeader();
    // Before another astro-template file changes the group listed: an
    // edited header is saved into its own file when the user says so, else
    // read again from it.
    void settleEditedHeader();
    // The file and table choices, disabled while the editor is unlocked.
    void setChoicesEnabled(bool enabled);
    // The file and table buttons enabled for the open file.
    void UpdateRdxButtons();
    void applyLanguage();
    // A field of the header edited (and the astro-template group's field of
    // the templates page): the header in memory takes the fields, the file
    // is marked modified (written by save); not while the file is protected.
    void ENamePlantillaChange();

signals:
    void paramsToShow();
    void lockChanged(bool unlocked);

private:
    void CBFilesRdxChange();
    void SBFileRdxSaveClick();
    void SBFileRdxUndoClick();
    void SBFileRdxSaveAsClick();
    void SBFileRdxDelClick();
    void CBTableCTChange();
    void SBTemplateCopyClick();
    void SBTemplateAssignClick();
    void SBTemplateDelClick();
    void SBCTExportClick();
    void SBCTImportClick();
    // Tag 1 unlocks the editor, Tag 0 locks it.
    void SBItemsCTLockClick(int tag);

    void buildHeader();
    void buildTables(QWidget* editor);
    void ShowRdxHeader();
    // The header's fields and dates, the tables left as chosen.
    void showHeaderFields();
    void showDates();
    void RefillRdxLists();
    void fillTableCombos();
    void openRdx(const QString& path);
    void reloadCurrentRdx();
    // The tables read again (after an import, on unlocking the editor); a
    // header edited and not yet saved stays as edited.
    void reloadTables();
    // The header's fields into the header in memory, marked modified.
    void takeHeaderFields();
    // After a table was copied, copied over or deleted: the file read again,
    // tables first and second (-1: the last) chosen in the two combos, the
    // parameters and the main window's table combos shown; then the views
    // refreshed (afterTableChange).
    void showTablesAfterChange(int first, int second);
    void afterTableChange(int first, int second);
    int chosenTable() const;
    QString rdxFolder() const;

    SetUpShared& m_shared;
    QWidget* PanelFileGrupoCFR = nullptr;
    QLabel* LabelTemplates = nullptr; // "Configuraciones:" over the chart-setup files
    QComboBox* CBFilesRdx = nullptr;
    QToolButton* SBFileRdxAdd = nullptr;
    QToolButton* SBFileRdxSave = nullptr;
    QToolButton* SBFileRdxSaveAs = nullptr;
    QToolButton* SBFileRdxUndo = nullptr;
    QToolButton* SBFileRdxDel = nullptr;
    QTabWidget* PCSetUp = nullptr;
    // The header.
    QWidget* TSInfoRdx = nullptr;
    QLineEdit* ENameFile = nullptr;
    QLineEdit* ENamePlantilla = nullptr;
    QLineEdit* EFileVersion = nullptr;
    QPlainTextEdit* MFileDesc = nullptr;
    QSpinBox* SEGrupo = nullptr;
    QLineEdit* EFileAutor = nullptr;
    QLineEdit* EFileweb = nullptr;
    QLineEdit* EFileMail = nullptr;
    QLabel* LabelDateMake = nullptr;
    QLabel* LabelDateEdit = nullptr;
    // The tables.
    QGroupBox* GBTemplates = nullptr;
    QComboBox* CBTableCT = nullptr;
    QComboBox* CBTableCTAssign = nullptr;
    QLabel* LabelCBT = nullptr;
    QToolButton* SBTemplateCopy = nullptr;
    QToolButton* SBTemplateAssign = nullptr;
    QToolButton* SBTemplateDel = nullptr;
    QToolButton* SBCTExport = nullptr;
    QToolButton* SBCTImport = nullptr;
    QCheckBox* CBImportOnlyColors = nullptr;
    QToolButton* SBItemsCTLock = nullptr;
    QToolButton* SBItemsCTFree = nullptr;
};
