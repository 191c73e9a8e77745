#pragma once

// The report window's editing: the document's pop-up menu (fields, chart
// pictures, pictures from files, page breaks, find, select, undo, the
// clipboard and pasting as a chosen format), the find dialog with F3, and
// the paragraph style box of the run bar.

#include "reports/forms/ReportParts.h"

#include <QObject>

class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class TFormReporte;

class ReportEditMenu : public QObject {
    Q_OBJECT

public:
    // Puts the paragraph style box at the end of the run bar.
    ReportEditMenu(TFormReporte& window, const ReportParts& parts);
    ~ReportEditMenu() override;

    // -- Controls ------------------------------------------------------------
    QComboBox* cmbPara = nullptr;
    QMenu* PopupMenuEdit = nullptr;
    // Find ("Buscar." of the pop-up menu): a dialog that stays open, each
    // find searching with its options; F3 finds the next with them.
    QDialog* FindDialog = nullptr;
    QLineEdit* EditFindText = nullptr;
    QCheckBox* CBFindMatchCase = nullptr;
    QCheckBox* CBFindWholeWord = nullptr;
    QRadioButton* RBFindUp = nullptr;
    QRadioButton* RBFindDown = nullptr;
    QPushButton* BtnFindNext = nullptr;
    QAction* ActionFindNext = nullptr;
    QAction* ActionUndo = nullptr;
    QAction* ActionRedo = nullptr;

    // -- Commands ------------------------------------------------------------
    // Finds the next match of the find dialog's text with its options;
    // false (after saying so) when there is none.
    bool findNext();
    // "Seleccionar Palabra": the word at the caret, ended by a blank or one of
    // . ; , : ( ) { } / \ < > ! ? - + * = and the double quotation mark.
    void selectWord();
    void insertPageBreak();
    void removePageBreak();

    // -- For the other parts ---------------------------------------------------
    // The paragraph style box shows the style at the caret.
    void showParagraphStyle();
    // Undo and redo follow the document.
    void updateUndoCaptions();

private:
    void buildMenu();
    void buildFindDialog();
    void connectControls();
    void findText();
    void pasteAs(const QString& format);

    TFormReporte& m_window;
    const ReportParts& m_parts;
};
