#pragma once

// The report-text editor's file commands: the list of report-text databases
// of "Narrivo BDT/" with its filter, and new, open, save as and delete.
// Opening a file fills the item tables.

#include "reports/forms/ModTxtParts.h"

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class QWidget;
class TFormModTxt;

class ModTxtFiles : public QObject {
    Q_OBJECT

public:
    ModTxtFiles(TFormModTxt& window, const ModTxtParts& parts, ModTxtState& state);
    ~ModTxtFiles() override;

    // The panel of the file list (PanelFiles), at the editor's left.
    QWidget* panel() const { return m_panel; }

    // -- Controls ------------------------------------------------------------
    QListWidget* LBFilesBDT = nullptr;
    QLineEdit* EditFilterNameBDT = nullptr;
    QLabel* LabelFileNameBDT = nullptr;
    QToolButton* SBFileNew = nullptr;
    QToolButton* SBFileOpen = nullptr;
    QToolButton* SBFileSaveAs = nullptr;
    QToolButton* SBFileDelete = nullptr;
    QToolButton* SBExpandForm = nullptr;

    // -- Commands ------------------------------------------------------------
    void SBFileNewClick();
    void SBFileOpenClick();
    void SBFileSaveAsClick();
    void SBFileDeleteClick();
    void LBFilesBDTDblClick();
    // Opens the database at path; true when it is open.
    bool OpenBDT(const QString& path);

    // -- For the window --------------------------------------------------------
    // Refills the list of databases.
    void fillFileList();
    // The buttons' hints taken from the language texts.
    void applyLanguageTexts();

private:
    void buildPanel();
    void connectControls();
    void closeFile();
    void afterFileChange();

    TFormModTxt& m_window;
    const ModTxtParts& m_parts;
    ModTxtState& m_state;
    QWidget* m_panel = nullptr;
};
