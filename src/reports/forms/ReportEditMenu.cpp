/*
 * Gives the report's text box its popup menu, a paragraph style box and a find dialog. The
 * commands work on the window's RVEReport, mostly through a text cursor taken when the command
 * runs, so they act on the caret or selection of that moment. The constructor builds the menu
 * before connecting the controls, because the handlers use the menu, its undo actions and the
 * style box. In the other direction, caret moves update the style box and the document's undo
 * signals update the undo actions. The find button and F3 share findNext.
 */
#include "reports/forms/ReportEditMenu.h"

#include "contacts/forms/RLV_FileDialogs.h"
#include "drawing/RtfReader.h"
#include "model/KSTR_DataRdx.h"
#include "model/forms/EmptyPasteFilter.h"
#include "platform/CommandGuard.h"
#include "platform/Paths.h"
#include "reports/ReportDocument.h"
#include "reports/forms/ReportDialogs.h"
#include "reports/forms/ReportRuns.h"
#include "reports/forms/Report_Main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>

using namespace ReportWindow;

namespace {

// Besides the listed signs any white space ends a word. Square brackets are not listed, so in
// "[[f:casa]]" the colon is a border and "casa]]" counts as one word.
bool IsWordEnd(QChar c)
{
    static const QString ends = QStringLiteral(" .;,:(){}/\\<>!?-+*=\"");
    return ends.contains(c) || c.isSpace() || c == QChar::ParagraphSeparator;
}

} // namespace

// The tool bar of m_parts.runs and the window's text box must already exist, since the style box
// and the menu are attached to them here.
ReportEditMenu::ReportEditMenu(TFormReporte& window, const ReportParts& parts)
    : m_window(window), m_parts(parts)
{
    QToolBar* runs = m_parts.runs->toolBar();
    cmbPara = Named(new QComboBox(runs), "cmbPara");
    cmbPara->addItems(ReportParagraphStyleNames());
    runs->addWidget(cmbPara);
    buildMenu();
    connectControls();
}

ReportEditMenu::~ReportEditMenu() = default;

void ReportEditMenu::buildMenu()
{
    QTextEdit* edit = m_window.RVEReport;
    PopupMenuEdit = Named(new QMenu(&m_window), "PopupMenuEdit");
    // The cursor is fetched when the entry is chosen, not when the menu is built. insertText
    // replaces a selection if there is one.
    auto insert = [this, edit](QMenu* menu, const QString& caption, const QString& text) {
        connectCommand(menu->addAction(caption), &QAction::triggered, this,
                       [edit, text] { edit->textCursor().insertText(text); });
    };
    // Caption on the left, inserted text on the right; the text goes in literally, brackets
    // included.
    const std::vector<std::pair<QString, QString>> fields = {{"Nombre", "[[f:nombre]]"},
                                                             {"Nombre y Apellidos", "[[f:nombrecompleto]]"},
                                                             {"Solo Fecha", "[[f:onlydate]]"},
                                                             {"Fecha y Hora GMT", "[[f:dateGMT]]"},
                                                             {"Lugar", "[[f:lugar]]"},
                                                             {"Cordenadas", "[[f:cordenadas]]"},
                                                             {"[[Nota]]", "[[Nota:<acá texto de nota>]]"},
                                                             {"[[casa]]", "[[f:casa]]"},
                                                             {"[[item]]", "[[f:item]]"}};
    for (const auto& [caption, text] : fields)
        insert(PopupMenuEdit, caption, text);
    QMenu* radix = PopupMenuEdit->addMenu(QStringLiteral("Radix"));
    const QStringList sizes = {"100%", "86%", "71%", "57%", "43%", "29%"};
    // The codes count from 1 in the order of sizes: "100%" inserts [[r:radix01]] and "29%" inserts
    // [[r:radix06]]. The 0 before %1 is literal, so the two-digit form holds up to nine sizes.
    for (int k = 0; k < sizes.size(); ++k)
        insert(radix, sizes[k], QStringLiteral("[[r:radix0%1]]").arg(k + 1));
    PopupMenuEdit->addSeparator();
    connectCommand(PopupMenuEdit->addAction(QStringLiteral("Imagen")), &QAction::triggered, this,
                   [this, edit] {
                       FileDialogRequest r;
                       r.Title = QStringLiteral("Insertar Imagen");
                       r.Folder = GetPersonalFolder();
                       r.Filter = DialogNameFilter(QStringLiteral(
                           "Graphics(*.gif;*.bmp;*.ico;*.jpg)|*.gif;*.bmp;*.ico;*.jpg;*.png|All(*.*)|*.*"));
                       // The report window is hidden only while the file is chosen. It is shown
                       // again before the result is looked at, so Cancel and an unreadable picture
                       // also leave it visible.
                       m_window.hide();
                       const QString file = ChooseReportFile(&m_window, r);
                       m_window.showReportWindow();
                       if (file.isEmpty())
                           return;
                       const QImage image(file);
                       if (image.isNull()) {
                           ReportMessage(QStringLiteral("Cannot read picture from file ") + file, 2);
                           return;
                       }
                       // The format only names the picture, so the image is first put into the
                       // document, and the name it gets there is the one used. Width and height
                       // keep the picture's size in pixels.
                       QTextImageFormat f;
                       f.setName(AddDocumentImage(*m_window.document(), image));
                       f.setWidth(image.width());
                       f.setHeight(image.height());
                       edit->textCursor().insertImage(f);
                   });
    connectCommand(PopupMenuEdit->addAction(QStringLiteral("Salto Pág.")), &QAction::triggered, this,
                   &ReportEditMenu::insertPageBreak);
    connectCommand(PopupMenuEdit->addAction(QStringLiteral("Quitar Salto Pág.")), &QAction::triggered, this,
                   &ReportEditMenu::removePageBreak);
    connectCommand(PopupMenuEdit->addAction(QStringLiteral("Buscar.")), &QAction::triggered, this,
                   &ReportEditMenu::findText);
    buildFindDialog();
    connectCommand(PopupMenuEdit->addAction(QStringLiteral("Seleccionar Palabra")), &QAction::triggered, this,
                   &ReportEditMenu::selectWord);
    connectCommand(PopupMenuEdit->addAction(QStringLiteral("Seleccionar todo")), &QAction::triggered, edit,
                   &QTextEdit::selectAll);
    PopupMenuEdit->addSeparator();
    ActionUndo = PopupMenuEdit->addAction(QStringLiteral("Deshacer"));
    ActionUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ActionRedo = PopupMenuEdit->addAction(QStringLiteral("Rehacer"));
    ActionRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connectCommand(ActionUndo, &QAction::triggered, edit, &QTextEdit::undo);
    connectCommand(ActionRedo, &QAction::triggered, edit, &QTextEdit::redo);
    QAction* cut = PopupMenuEdit->addAction(QStringLiteral("Cortar"));
    cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    QAction* copy = PopupMenuEdit->addAction(QStringLiteral("Copiar"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction* paste = PopupMenuEdit->addAction(QStringLiteral("Pegar"));
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    QAction* erase = PopupMenuEdit->addAction(QStringLiteral("Borrar"));
    erase->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    connectCommand(cut, &QAction::triggered, edit, &QTextEdit::cut);
    connectCommand(copy, &QAction::triggered, edit, &QTextEdit::copy);
    // Nothing on the clipboard: nothing to paste (the text box would read
    // data that is not there).
    connectCommand(paste, &QAction::triggered, edit, [edit] {
        if (ClipboardHasData())
            edit->paste();
    });
    // Removes the selection only; without one nothing happens.
    connectCommand(erase, &QAction::triggered, this, [edit] { edit->textCursor().removeSelectedText(); });
    // The text box reports copyAvailable only when the state changes, so the three start disabled
    // to match an empty selection.
    for (QAction* a : {cut, copy, erase})
        a->setEnabled(false);
    connectCommand(edit, &QTextEdit::copyAvailable, this, [cut, copy, erase](bool yes) {
        for (QAction* a : {cut, copy, erase})
            a->setEnabled(yes);
    });
    QMenu* pasteMenu = PopupMenuEdit->addMenu(QStringLiteral("Pegar Como"));
    // The caption is also the key that pasteAs compares, so the two must be changed together.
    // "Texto" and "Texto Unicode" match no named case there and both insert plain text.
    for (const QString& format :
         {QStringLiteral("RTF"), QStringLiteral("Texto"), QStringLiteral("Texto Unicode"),
          QStringLiteral("Metafile"), QStringLiteral("Bitmap"), QStringLiteral("RVF"), QStringLiteral("OLE")})
        connectCommand(pasteMenu->addAction(format), &QAction::triggered, this,
                       [this, format] { pasteAs(format); });
    // Adding the actions to the text box makes their keys work while the popup is closed. The loop
    // comes last because it sees only the actions already in the menu.
    for (QAction* a : PopupMenuEdit->actions())
        if (!a->shortcut().isEmpty())
            edit->addAction(a);
}

void ReportEditMenu::connectControls()
{
    QTextEdit* edit = m_window.RVEReport;
    // Sent only while the text box's context menu policy is Qt::CustomContextMenu. The point is in
    // viewport coordinates, hence the mapping through the viewport.
    connectCommand(edit, &QTextEdit::customContextMenuRequested, this, [this, edit](const QPoint& at) {
        PopupMenuEdit->popup(edit->viewport()->mapToGlobal(at));
    });
    // Bound to the document object the window has now; another object put in its place would need
    // these connections again.
    connectCommand(m_window.document(), &QTextDocument::undoAvailable, this,
                   [this] { updateUndoCaptions(); });
    connectCommand(m_window.document(), &QTextDocument::redoAvailable, this,
                   [this] { updateUndoCaptions(); });
    connectCommand(edit, &QTextEdit::cursorPositionChanged, this, [this] { showParagraphStyle(); });
    // The index is passed on as it is, so ReportParagraphStyleNames, ReportParagraphStyle and
    // NearestParagraphStyle must agree on the order. Merging changes only the properties the style
    // sets, in every selected paragraph.
    connectCommand(cmbPara, &QComboBox::activated, this, [edit](int index) {
        QTextCursor c = edit->textCursor();
        c.mergeBlockFormat(ReportParagraphStyle(index));
    });
}

// Follows the caret. The box shows the nearest style even when the paragraph matches none exactly,
// and the paragraph itself is not changed.
void ReportEditMenu::showParagraphStyle()
{
    const QSignalBlocker block(cmbPara);
    cmbPara->setCurrentIndex(NearestParagraphStyle(m_window.RVEReport->textCursor().blockFormat()));
}

// Reads both states from the document instead of the signal's argument, so one handler serves both
// signals.
void ReportEditMenu::updateUndoCaptions()
{
    // The document keeps no names of its changes: the captions stay plain.
    ActionUndo->setEnabled(m_window.document()->isUndoAvailable());
    ActionRedo->setEnabled(m_window.document()->isRedoAvailable());
}

// Widens from the caret to the nearest word ends within its paragraph. In "el perro, fin" with the
// caret at 5, start goes back to 3 (a space precedes it) and end goes on to 8 (the comma), which
// selects "perro". Between two word ends both stay at the caret and the selection is empty.
void ReportEditMenu::selectWord()
{
    QTextEdit* edit = m_window.RVEReport;
    QTextCursor c = edit->textCursor();
    const QTextBlock block = c.block();
    const QString text = block.text();
    int at = c.positionInBlock();
    int start = at, end = at;
    while (start > 0 && !IsWordEnd(text[start - 1]))
        --start;
    while (end < text.size() && !IsWordEnd(text[end]))
        ++end;
    // The first call drops any old selection and sets the anchor; the second moves only the caret.
    // Positions in the block become document positions by adding the block's own.
    c.setPosition(block.position() + start);
    c.setPosition(block.position() + end, QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the selection shows only once it is set back.
    edit->setTextCursor(c);
}

// Splits the paragraph at the caret; the part after it starts the new page. Starting from the
// current block format keeps alignment and indents the same on both sides.
void ReportEditMenu::insertPageBreak()
{
    QTextEdit* edit = m_window.RVEReport;
    QTextCursor c = edit->textCursor();
    QTextBlockFormat broken = c.blockFormat();
    broken.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(broken);
    edit->setTextCursor(c);
}

// The break belongs to the paragraph that begins the new page, so the caret has to be in that one,
// not in the paragraph before it.
void ReportEditMenu::removePageBreak()
{
    QTextCursor c = m_window.RVEReport->textCursor();
    QTextBlockFormat f = c.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    c.setBlockFormat(f);
}

// The dialog is not modal, so the report can be edited between two matches. Closing only hides it,
// which keeps the text and options for the next search.
void ReportEditMenu::buildFindDialog()
{
    FindDialog = Named(new QDialog(&m_window), "FindDialog");
    FindDialog->setWindowTitle(QStringLiteral("Buscar"));
    FindDialog->setModal(false);
    auto* g = new QGridLayout(FindDialog);
    EditFindText = Named(new QLineEdit(FindDialog), "EditFindText");
    CBFindMatchCase =
        Named(new QCheckBox(QStringLiteral("Mayúsculas y minúsculas"), FindDialog), "CBFindMatchCase");
    CBFindWholeWord =
        Named(new QCheckBox(QStringLiteral("Solo palabras completas"), FindDialog), "CBFindWholeWord");
    auto* direction = Named(new QGroupBox(QStringLiteral("Dirección"), FindDialog), "GBFindDirection");
    auto* dv = new QHBoxLayout(direction);
    RBFindUp = Named(new QRadioButton(QStringLiteral("Arriba"), direction), "RBFindUp");
    RBFindDown = Named(new QRadioButton(QStringLiteral("Abajo"), direction), "RBFindDown");
    // The two buttons share a parent and so exclude each other, which lets findNext ask only
    // RBFindUp.
    RBFindDown->setChecked(true);
    dv->addWidget(RBFindUp);
    dv->addWidget(RBFindDown);
    BtnFindNext = Named(new QPushButton(QStringLiteral("Buscar siguiente"), FindDialog), "BtnFindNext");
    BtnFindNext->setDefault(true);
    auto* close = Named(new QPushButton(QStringLiteral("Cancelar"), FindDialog), "BtnFindCancel");
    g->addWidget(new QLabel(QStringLiteral("Buscar:"), FindDialog), 0, 0);
    g->addWidget(EditFindText, 0, 1);
    g->addWidget(BtnFindNext, 0, 2);
    g->addWidget(CBFindMatchCase, 1, 0, 1, 2);
    g->addWidget(close, 1, 2);
    g->addWidget(CBFindWholeWord, 2, 0, 1, 2);
    g->addWidget(direction, 3, 0, 1, 2);
    // The field starts empty and textChanged has not been sent yet, so the button is switched off
    // by hand.
    BtnFindNext->setEnabled(false);
    connectCommand(EditFindText, &QLineEdit::textChanged, this,
                   [this](const QString& text) { BtnFindNext->setEnabled(!text.isEmpty()); });
    connectCommand(BtnFindNext, &QPushButton::clicked, this, &ReportEditMenu::findNext);
    connectCommand(close, &QPushButton::clicked, FindDialog, &QDialog::close);
    // F3 finds the next match in the report window and in the dialog.
    ActionFindNext = AddWindowAction(&m_window, "ActionFindNext", QStringLiteral("Buscar siguiente"),
                                     QKeySequence(Qt::Key_F3));
    // The shortcut works only in the windows its action was added to, and the dialog is a window
    // of its own.
    FindDialog->addAction(ActionFindNext);
    connectCommand(ActionFindNext, &QAction::triggered, this, [this] {
        // With no text to seek yet, F3 opens the dialog instead.
        if (EditFindText->text().isEmpty())
            findText();
        else
            findNext();
    });
}

void ReportEditMenu::findText()
{
    // The selection, when there is one, is what is sought.
    const QString selected = m_window.RVEReport->textCursor().selectedText();
    // selectedText marks paragraph ends with U+2029. A selection over several paragraphs is not
    // taken, and the text of the last search stays.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        EditFindText->setText(selected);
    FindDialog->show();
    // A dialog already open behind the report comes to the front, and the selected text is
    // replaced by the first key typed.
    FindDialog->raise();
    FindDialog->activateWindow();
    EditFindText->setFocus();
    EditFindText->selectAll();
}

// True when a match was found. The match becomes the selection, so the next call goes on from
// there. The search does not wrap around: past the last match in the chosen direction the message
// appears even if others lie the other way. An empty text returns false without a message.
bool ReportEditMenu::findNext()
{
    const QString text = EditFindText->text();
    if (text.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (CBFindMatchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (CBFindWholeWord->isChecked())
        flags |= QTextDocument::FindWholeWords;
    if (RBFindUp->isChecked())
        flags |= QTextDocument::FindBackward;
    if (m_window.RVEReport->find(text, flags))
        return true;
    ReportMessage(QStringLiteral("Can't find"), 1);
    return false;
}

// Inserts the clipboard in the chosen format only. When the clipboard lacks the RTF, RVF or bitmap
// asked for, nothing is inserted and no other format is tried.
void ReportEditMenu::pasteAs(const QString& format)
{
    if (!ClipboardHasData())
        return;
    // Windows metafiles and OLE objects have no counterpart here.
    if (format == QLatin1String("Metafile") || format == QLatin1String("OLE")) {
        ReportMessage(QStringLiteral("Pegar Como \"%1\" no está disponible en este sistema.").arg(format), 1);
        return;
    }
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    QTextCursor c = m_window.RVEReport->textCursor();
    if (format == QLatin1String("RTF")) {
        // Both type names stand for RTF; the first one present is used, and the return keeps the
        // same text from going in twice.
        for (const QString& type : {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")})
            if (data->hasFormat(type)) {
                InsertRtf(c, data->data(type));
                return;
            }
    } else if (format == QLatin1String("RVF")) {
        if (data->hasFormat(QStringLiteral("application/x-kestrune-rvf")))
            InsertRvf(c, data->data(QStringLiteral("application/x-kestrune-rvf")));
    } else if (format == QLatin1String("Bitmap")) {
        // The cast gives a null image when the clipboard holds no picture.
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) {
            QTextImageFormat f;
            f.setName(AddDocumentImage(*m_window.document(), image));
            f.setWidth(image.width());
            f.setHeight(image.height());
            c.insertImage(f);
        }
    } else {
        c.insertText(data->text());
    }
}
