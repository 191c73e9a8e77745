/*
 * Runs the file side of the report window: three lists of files on disk, a tab of item
 * identifiers, and the commands that load, save, delete, clear and reload the document. Control
 * enters through handlers connected once the widgets exist, and a handler that would discard the
 * text asks mayDropDocument first. A load picks the RTF or RVF reader; the file name, composed
 * flag and save buttons are then brought into step, because a later save relies on them. The page
 * header and footer of an RTF are held beside the document and join it again only in documentRtf.
 */
#include "reports/forms/ReportFiles.h"

#include "contacts/forms/RLV_DialogHelpers.h"
#include "contacts/forms/RLV_FileDialogs.h"
#include "drawing/RtfReader.h"
#include "drawing/RtfWriter.h"
#include "model/forms/KSTR_ListHelpers.h"
#include "platform/CommandGuard.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "reports/ReportDocument.h"
#include "reports/forms/ReportDialogs.h"
#include "reports/forms/ReportEditMenu.h"
#include "reports/forms/ReportRuns.h"
#include "reports/forms/Report_Main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace ReportWindow;

namespace {

// The entry a list showed chosen before it was filled again is chosen
// again while the list still shows it.
QString ChosenEntry(const QListWidget* list)
{
    // The text is kept rather than the item pointer, because filling a list again may delete its
    // items.
    return list->currentItem() ? list->currentItem()->text() : QString();
}

void ChooseAgain(QListWidget* list, const QString& entry)
{
    // An empty entry stands for no choice, so the list is left as it was filled.
    if (entry.isEmpty())
        return;
    // The whole entry must match, so "Ventas" does not choose "Ventas 2". If an entry appears
    // twice, the first one is taken.
    const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
    if (!found.isEmpty())
        list->setCurrentItem(found.first());
}

} // namespace

// buildLists must run before connectControls, which takes its senders from the members filled
// there. The header and footer documents start empty but never null, so the other methods use them
// without a test.
ReportFiles::ReportFiles(TFormReporte& window, const ReportParts& parts, QToolBar* toolbar)
    : m_window(window), m_parts(parts), m_documentHeader(std::make_unique<ReportDocument>()),
      m_documentFooter(std::make_unique<ReportDocument>())
{
    SBClearRVF = Button(QStringLiteral("Limpiar"), "SBClearRVF", toolbar);
    SpeedButton4 = Button(QStringLiteral("Borrar"), "SpeedButton4", toolbar);
    SBFileSaveRVF = Button(QStringLiteral("Guardar RVF"), "SBFileSaveRVF", toolbar);
    SBFileSaveAsRVF = Button(QStringLiteral("RVF como..."), "SBFileSaveAsRVF", toolbar);
    SBFileSaveRTF = Button(QStringLiteral("Guardar RTF"), "SBFileSaveRTF", toolbar);
    SBFileSaveAsRTF = Button(QStringLiteral("RTF como..."), "SBFileSaveAsRTF", toolbar);
    for (QToolButton* b :
         {SBClearRVF, SpeedButton4, SBFileSaveRVF, SBFileSaveAsRVF, SBFileSaveRTF, SBFileSaveAsRTF})
        toolbar->addWidget(b);
    buildLists();
    connectControls();
}

// Defaulted in this file, where ReportDocument.h is included, so that the unique_ptr members can
// delete their documents.
ReportFiles::~ReportFiles() = default;

// Makes three file tabs with one lambda and the item tab by hand, then packs them into m_panel.
// Nothing is connected yet, so setting starting values here runs no handler of this class.
void ReportFiles::buildLists()
{
    // The file lists and the item list.
    PCData = Named(new QTabWidget(&m_window), "PCData");
    // The list, the filter box and the delete button are passed by reference or address, so each
    // call fills the members themselves. A null filter leaves the filter box out, as for the
    // standard templates.
    auto listPage = [this](const QString& title, QListWidget*& list, const char* listName, QLineEdit** filter,
                           const char* filterName, QToolButton*& del, const char* delName) {
        auto* page = new QWidget(PCData);
        auto* v = new QVBoxLayout(page);
        if (filter) {
            *filter = Named(new QLineEdit(page), filterName);
            (*filter)->setPlaceholderText(QStringLiteral("Filtro"));
            v->addWidget(*filter);
        }
        list = Named(new QListWidget(page), listName);
        DrawListBoxItems(list, QColor(0, 0, 128));
        v->addWidget(list, 1);
        del = Button(QStringLiteral("Eliminar"), delName, page);
        // Off until a row is current; the currentRowChanged handler in connectControls switches
        // it.
        del->setEnabled(false);
        v->addWidget(del);
        PCData->addTab(page, title);
    };
    listPage(QStringLiteral("RVF"), LBFilesRVF, "LBFilesRVF", &EditFilterNameRVF, "EditFilterNameRVF",
             SBFileRVFDel, "SBFileRVFDel");
    listPage(QStringLiteral("RTF"), LBFilesRTF, "LBFilesRTF", &EditFilterNameRTF, "EditFilterNameRTF",
             SBFileRTFDel, "SBFileRTFDel");
    listPage(QStringLiteral("Estándar"), LBFilesRVFEstandar, "LBFilesRVFEstandar", nullptr, nullptr,
             SBFileDelRVFEst, "SBFileDelRVFEst");
    // SBFileDelClick gets this Tag to know which list to delete from: 0 is RVF, 1 is RTF and -1
    // the standard templates. The numbers must agree with the tests there.
    SBFileRVFDel->setProperty("Tag", 0);
    SBFileRTFDel->setProperty("Tag", 1);
    SBFileDelRVFEst->setProperty("Tag", -1);
    auto* items = Named(new QWidget(PCData), "TsDBT");
    auto* iv = new QVBoxLayout(items);
    RGTipBDT = Named(new QComboBox(items), "RGTipBDT");
    // Both the text and the position of an entry count: the text is written into the inserted
    // field, and the index is what FillBdtItemList receives as the kind.
    RGTipBDT->addItems({QStringLiteral("g"), QStringLiteral("c"), QStringLiteral("v"), QStringLiteral("q"),
                        QStringLiteral("e")});
    // Index 3 is "q", so the tab opens on that kind.
    RGTipBDT->setCurrentIndex(3);
    RGGraphTipLabel = Named(new QComboBox(items), "RGGraphTipLabel");
    // The index chosen here ends up in the field of an "e" item, so an entry added in the middle
    // would shift the numbers after it. "Etiqueta", for instance, is 2.
    RGGraphTipLabel->addItems({QStringLiteral("Valor"), QStringLiteral("%  Gráf."),
                               QStringLiteral("Etiqueta"), QStringLiteral("Etiq. y Val."),
                               QStringLiteral("Val. y Etiq."), QStringLiteral("Etiq. y %"),
                               QStringLiteral("Ninguna")});
    EditFilterListItems = Named(new QLineEdit(items), "EditFilterListItems");
    EditFilterListItems->setPlaceholderText(QStringLiteral("Filtro"));
    LBItemsDBT = Named(new QListWidget(items), "LBItemsDBT");
    DrawListBoxItems(LBItemsDBT, QColor(0, 0, 128));
    LabelCountItems = Named(new QLabel(QStringLiteral("0:0"), items), "LabelCountItems");
    CBParToRVFSL = Named(new QCheckBox(QStringLiteral("SL"), items), "CBParToRVFSL");
    CBParToRVFSL->setChecked(true);
    LabelFileNameBDT = Named(new QLabel(kNoFile, items), "LabelFileNameBDT");
    LabelFileNameBDT->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    iv->addWidget(LabelFileNameBDT);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(RGTipBDT);
    kinds->addWidget(RGGraphTipLabel, 1);
    iv->addLayout(kinds);
    iv->addWidget(EditFilterListItems);
    iv->addWidget(LBItemsDBT, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabelCountItems);
    bottom->addStretch();
    bottom->addWidget(CBParToRVFSL);
    iv->addLayout(bottom);
    PCData->addTab(items, QStringLiteral("BDT"));
    CBAppendFile = Named(new QCheckBox(QStringLiteral("Adj."), &m_window), "CBAppendFile");
    DrawPageTabs(PCData->tabBar());

    m_panel = Named(new QWidget(&m_window), "PanelData");
    // PCData and CBAppendFile were made as children of the window; adding them to this layout
    // moves them under m_panel.
    auto* lv = new QVBoxLayout(m_panel);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(PCData, 1);
    lv->addWidget(CBAppendFile);
}

void ReportFiles::connectControls()
{
    // Each change of the filter text fills the list again, and fillList keeps the chosen entry
    // while it is still listed.
    connectCommand(EditFilterNameRVF, &QLineEdit::textChanged, this,
                   [this] { fillList(LBFilesRVF, kRvfFolder, EditFilterNameRVF); });
    connectCommand(EditFilterNameRTF, &QLineEdit::textChanged, this,
                   [this] { fillList(LBFilesRTF, kRtfFolder, EditFilterNameRTF); });
    // The last value is the kind that LoadDocument takes, 1 for RVF and 2 for RTF. The standard
    // templates are RVF files, hence 1.
    const std::vector<std::tuple<QListWidget*, QToolButton*, QString, int>> lists = {
        {LBFilesRVF, SBFileRVFDel, kRvfFolder, 1},
        {LBFilesRTF, SBFileRTFDel, kRtfFolder, 2},
        {LBFilesRVFEstandar, SBFileDelRVFEst, kStandardFolder, 1}};
    for (const auto& [list, del, dir, kind] : lists) {
        // The vector is local and gone when a handler runs, so the values are captured as copies.
        // The "list = list" form is needed because structured bindings could not be captured by
        // name before C++20.
        connectCommand(list, &QListWidget::currentRowChanged, del,
                       [list = list, del = del] { del->setEnabled(list->currentItem() != nullptr); });
        connectCommand(
            list, &QListWidget::itemActivated, this, [this, dir = dir, kind = kind](QListWidgetItem* item) {
                // The lists show names without a suffix, so it is added back by kind: "Ventas" in
                // the RTF list becomes "Ventas.rtf".
                const auto path = ListedFilePath(Folder(dir), item->text() + (kind == 2 ? ".rtf" : ".rvf"));
                // Appending discards nothing, so the user is asked only when the file would
                // replace the document.
                if (!path || (!CBAppendFile->isChecked() && !mayDropDocument()))
                    return;
                LoadDocument(kind, *path);
            });
        connectCommand(del, &QToolButton::clicked, this,
                       [this, del = del] { SBFileDelClick(del->property("Tag").toInt()); });
    }
    // Both clearing buttons ask first. They differ in the number passed on: 0 also lets go of the
    // file shown, 1 only empties the document.
    connectCommand(SBClearRVF, &QToolButton::clicked, this, [this] {
        if (mayDropDocument())
            SBClearRVFClick(0);
    });
    connectCommand(SpeedButton4, &QToolButton::clicked, this, [this] {
        if (mayDropDocument())
            SBClearRVFClick(1);
    });
    // The two save commands number the formats differently: SBFileSaveClick takes 1 for RVF and 2
    // for RTF, while SBFileSaveAsClick takes 0 and 1.
    connectCommand(SBFileSaveRVF, &QToolButton::clicked, this, [this] { SBFileSaveClick(1); });
    connectCommand(SBFileSaveRTF, &QToolButton::clicked, this, [this] { SBFileSaveClick(2); });
    connectCommand(SBFileSaveAsRVF, &QToolButton::clicked, this, [this] { SBFileSaveAsClick(0); });
    connectCommand(SBFileSaveAsRTF, &QToolButton::clicked, this, [this] { SBFileSaveAsClick(1); });

    connectCommand(RGTipBDT, &QComboBox::currentIndexChanged, this, &ReportFiles::RGTipBDTClick);
    connectCommand(EditFilterListItems, &QLineEdit::textChanged, this, &ReportFiles::RGTipBDTClick);
    connectCommand(LBItemsDBT, &QListWidget::currentRowChanged, this,
                   [this] { LabelCountItems->setText(ListCountText(LBItemsDBT)); });
    connectCommand(LBItemsDBT, &QListWidget::itemActivated, this, [this] { LBItemsDBTDblClick(); });
}

// ---------------------------------------------------------------------------
// Lists

bool ReportFiles::mayDropDocument()
{
    // An unmodified document can go without a question. Otherwise only the answer 1 lets the
    // caller continue, so callers must ask before they change anything.
    if (!m_window.document()->isModified())
        return true;
    return ReportMessage(QStringLiteral("El documento tiene cambios sin guardar.\r¿Desea descartarlos?"),
                         0) == 1;
}

void ReportFiles::enableSaveButtons(bool rvf, bool rtf)
{
    SBFileSaveRVF->setEnabled(rvf);
    SBFileSaveRTF->setEnabled(rtf);
}

void ReportFiles::disableSaveRvf() { SBFileSaveRVF->setEnabled(false); }

void ReportFiles::fillList(QListWidget* list, const QString& dir, const QLineEdit* filter)
{
    // The suffix depends on the list itself: LBFilesRTF shows rtf files, and any other list passed
    // in shows rvf files.
    const QString ext = list == LBFilesRTF ? QStringLiteral("rtf") : QStringLiteral("rvf");
    // Has to be read before the list is filled, since filling may lose the current row.
    const QString chosen = ChosenEntry(list);
    FillListWithFiles(list, dir, filter ? filter->text() : QString(), ext);
    ChooseAgain(list, chosen);
}

void ReportFiles::ActionReloadListFilesExecute()
{
    m_window.editor().refillFileList();
    fillList(LBFilesRVF, kRvfFolder, EditFilterNameRVF);
    fillList(LBFilesRTF, kRtfFolder, EditFilterNameRTF);
    fillList(LBFilesRVFEstandar, kStandardFolder, nullptr);
    // Each delete button follows its list's choice.
    SBFileRVFDel->setEnabled(LBFilesRVF->currentItem() != nullptr);
    // A caller that wants the RVF save button to keep its state must set it again after this call,
    // as SBFileSaveAsClick does.
    SBFileSaveRVF->setEnabled(false);
}

// The result is empty when no row is chosen, after a message, and also when ListedFilePath gives
// no path, which shows no message here.
std::optional<QString> ReportFiles::selectedStandardTemplate()
{
    const QListWidgetItem* entry = LBFilesRVFEstandar->currentItem();
    if (!entry) {
        ReportMessage(QStringLiteral("Debe seleccionar una plantilla"), 1);
        return std::nullopt;
    }
    return ListedFilePath(Folder(kStandardFolder), entry->text() + QStringLiteral(".rvf"));
}

// The identifiers come from the editor's store, not from the name given here, so the store must
// already hold the new texts when this is called.
void ReportFiles::showTextsFile(const QString& fileName)
{
    LabelFileNameBDT->setText(fileName);
    RGTipBDTClick();
}

void ReportFiles::RGTipBDTClick()
{
    // The identifier chosen stays chosen while the kind is the same.
    const int kind = RGTipBDT->currentIndex();
    // Compared before m_itemKind is updated. After a change of kind the entry is empty, and
    // ChooseAgain then leaves the list without a restored choice.
    const QString chosen = kind == m_itemKind ? ChosenEntry(LBItemsDBT) : QString();
    FillBdtItemList(LabelCountItems, EditFilterListItems, LBItemsDBT, kind, m_window.editor().store());
    m_itemKind = kind;
    ChooseAgain(LBItemsDBT, chosen);
    // The label choice is used only in "e" fields, so it is hidden for the other kinds.
    RGGraphTipLabel->setVisible(RGTipBDT->currentText() == QLatin1String("e"));
}

void ReportFiles::LBItemsDBTDblClick()
{
    const QListWidgetItem* item = LBItemsDBT->currentItem();
    if (!item)
        return;
    const QString kind = RGTipBDT->currentText();
    // With the item "Ventas", kind "q" gives [[q:Ventas]], while kind "e" with "Etiqueta" chosen
    // gives [[e:Ventas_2]].
    QString text = kind == QLatin1String("e")
                       ? QStringLiteral("[[e:%1_%2]]").arg(item->text()).arg(RGGraphTipLabel->currentIndex())
                       : QStringLiteral("[[%1:%2]]").arg(kind, item->text());
    // With the box checked a carriage return follows the field.
    if (CBParToRVFSL->isChecked())
        text += QLatin1Char('\r');
    m_window.insertIntoReport(text);
}

// ---------------------------------------------------------------------------
// Files

bool ReportFiles::LoadDocument(int kind, const QString& fileName)
{
    // Loads a file into the document, or inserts it at the caret when CBAppendFile is checked. A
    // false result means that a message was shown and both save buttons are off.
    QTextEdit* edit = m_window.RVEReport;
    ReportDocument& document = *m_window.document();
    QByteArray bytes;
    try {
        // Read in full before anything is changed, so an error thrown here leaves the document
        // shown as it was.
        bytes = ReadWholeFile(fileName);
        // Kind 2 forces the RTF reader; otherwise the content decides, so a file named .rvf that
        // holds RTF is still read as RTF.
        const bool rtf = kind == 2 || LooksLikeRtf(bytes);
        if (CBAppendFile->isChecked()) {
            // Insertion works only on the text: the page header and footer already held stay in
            // place.
            QTextCursor c = edit->textCursor();
            if (rtf)
                InsertRtf(c, bytes);
            else
                InsertRvf(c, bytes);
        } else {
            // Cleared keeping the current paragraph and text style.
            const QTextBlockFormat block = edit->textCursor().blockFormat();
            // Both formats must be taken now, because the reader is about to replace the content
            // they come from.
            const QTextCharFormat chars = edit->textCursor().charFormat();
            // The header and footer of the document shown go only when the
            // file has been read.
            auto header = std::make_unique<ReportDocument>();
            auto footer = std::make_unique<ReportDocument>();
            if (rtf)
                ReadRtf(bytes, document, header.get(), footer.get());
            else
                ReadRvf(bytes, document);
            // After an RVF file both are still empty, which keeps the header and footer of an
            // earlier RTF out of the next RTF save.
            m_documentHeader = std::move(header);
            m_documentFooter = std::move(footer);
            document.setModified(false);
            // A file without content would leave the caret without the style in use before, so the
            // kept formats are put back.
            if (document.isEmpty()) {
                QTextCursor c(&document);
                c.setBlockFormat(block);
                c.setCharFormat(chars);
            }
            // Must precede the setting of the save buttons below, which tests composed(): a
            // template just loaded has to count as not composed for its save button to come on.
            m_window.setComposed(false);
        }
        m_window.setFileName(fileName);
        // A template inserted into a composed report does not make the
        // report a template.
        enableSaveButtons(!rtf && !m_window.composed(), rtf);
    } catch (const RvfFormatError& e) {
        // A format error shows the text it carries, while the other errors get the fixed message
        // below.
        enableSaveButtons(false, false);
        ReportMessage(e.text(), 2);
        return false;
    } catch (const KestruneError&) {
        enableSaveButtons(false, false);
        ReportMessage(QStringLiteral("Error al abrir archivo RTF"), 2);
        return false;
    }
    // The caret may now stand in a paragraph of another style, so the style box is brought up to
    // date.
    m_parts.edit->showParagraphStyle();
    return true;
}

// Serves both save commands. RVF saves are given the document alone, so this is the one place
// where the held header and footer are written.
QByteArray ReportFiles::documentRtf() const
{
    // A report read from RTF keeps its own page header and footer.
    RtfWriter rtf;
    rtf.writeDocument(*m_window.document());
    if (!m_documentHeader->isEmpty())
        rtf.writeHeader(*m_documentHeader);
    if (!m_documentFooter->isEmpty())
        rtf.writeFooter(*m_documentFooter);
    return rtf.toRtf();
}

// Writes over the current file, with kind 1 for RVF and 2 for RTF. All refusals come before the
// write, so a refused save leaves file and document untouched.
void ReportFiles::SBFileSaveClick(int kind)
{
    const QString& current = m_window.currentFileName();
    if (current == kNoFile)
        return;
    // The document goes only into a file of its kind (RVF into a template,
    // RTF into a report), and a composed report never over its template.
    const QString suffix = QFileInfo(current).suffix().toLower();
    // Both suffixes count as RVF, and the lower-casing above lets "Ventas.RVF" pass as well.
    const bool rvfFile = suffix == QLatin1String("rvf") || suffix == QLatin1String("rvs");
    const QString kindName = kind == 1 ? QStringLiteral("RVF") : QStringLiteral("RTF");
    // For example, kind 2 with "Ventas.rvf" finds the suffix "rvf" instead of "rtf", so the
    // message names RTF and nothing is written.
    if (kind == 1 ? !rvfFile : suffix != QLatin1String("rtf")) {
        ReportMessage(QStringLiteral("El archivo \"%1\" no es un archivo %2: use \"%2 como...\"")
                          .arg(QFileInfo(current).fileName(), kindName),
                      3);
        return;
    }
    // Only RVF is refused for a composed report; RTF may still be written to a current .rtf file.
    if (kind == 1 && m_window.composed()) {
        ReportMessage(QStringLiteral("El documento es un reporte generado: no se guarda sobre la plantilla "
                                     "\"%1\". Use \"RVF como...\" o \"RTF como...\"")
                          .arg(QFileInfo(current).fileName()),
                      3);
        return;
    }
    try {
        if (kind == 1)
            SaveRvfFile(*m_window.document(), current);
        else
            WriteFileAtomically(current, documentRtf());
        // Reached only when the write did not throw, so after a failed save mayDropDocument still
        // asks about the changes.
        m_window.document()->setModified(false);
    } catch (const KestruneError&) {
        ReportMessage(QStringLiteral("Error during saving"), 2);
    }
}

void ReportFiles::SBFileSaveAsClick(int kind)
{
    const bool rvf = kind == 0;
    const QString& current = m_window.currentFileName();
    FileDialogRequest r;
    r.Save = true;
    r.Title = QStringLiteral("Guardar");
    r.Folder = Folder(rvf ? kRvfFolder : kRtfFolder);
    r.Filter = DialogNameFilter(rvf ? QStringLiteral("Archivos RichView (*.rvf)|*.rvf|")
                                    : QStringLiteral("Archivos RTF (*.rtf)|*.rtf|"));
    r.DefaultSuffix = rvf ? QStringLiteral("rvf") : QStringLiteral("rtf");
    // Only the last suffix is replaced: "Ventas.2.rvf" saved as RTF is proposed as "Ventas.2.rtf".
    r.FileName = current == kNoFile
                     ? QString()
                     : QFileInfo(current).completeBaseName() + QLatin1Char('.') + r.DefaultSuffix;
    // The window is hidden while the dialog is open. It is shown again before the result is
    // tested, so that a cancelled dialog brings it back too.
    m_window.hide();
    const QString file = ChooseReportFile(&m_window, r);
    m_window.showReportWindow();
    bool saved = false;
    if (!file.isEmpty()) {
        // A file that cannot be written is a failed save; anything else
        // that goes wrong on the way is an error of its own.
        try {
            if (rvf)
                SaveRvfFile(*m_window.document(), file);
            else
                WriteFileAtomically(file, documentRtf());
            // The name and flags change only after the write has succeeded; a failed save keeps
            // the document tied to its former file.
            m_window.setFileName(file);
            // The file now holds this document.
            m_window.setComposed(false);
            m_window.document()->setModified(false);
            saved = true;
        } catch (const KestruneError&) {
            ReportMessage(QStringLiteral("Error during saving"), 2);
        } catch (const std::exception&) {
            ReportMessage(QStringLiteral("Error al guardar archivo RTF"), 2);
        }
    }
    // The save buttons follow the file the document is in: they change only
    // when a file was saved.
    const bool saveRvf = SBFileSaveRVF->isEnabled(), saveRtf = SBFileSaveRTF->isEnabled();
    // Filling the lists turns the RVF save button off, which is why both states were read just
    // before.
    ActionReloadListFilesExecute();
    if (saved)
        enableSaveButtons(rvf, !rvf);
    else
        enableSaveButtons(saveRvf, saveRtf);
}

void ReportFiles::SBFileDelClick(int tag)
{
    // The list, folder and suffix are chosen from the same tag and must agree, or the path built
    // below would point to another file than the row shown.
    QListWidget* list = tag == -1 ? LBFilesRVFEstandar : tag == 0 ? LBFilesRVF : LBFilesRTF;
    const QString dir = tag == -1 ? kStandardFolder : tag == 0 ? kRvfFolder : kRtfFolder;
    const QString ext = tag == 1 ? QStringLiteral(".rtf") : QStringLiteral(".rvf");
    const QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    const QString entry = item->text() + ext;
    if (ReportMessage(QStringLiteral("Confirme que desea eliminar el archivo\r\"%1\"").arg(entry), 0) != 1)
        return;
    const auto path = ListedFilePath(Folder(dir), entry);
    if (!path)
        return;
    const QString& current = m_window.currentFileName();
    // Worked out while the file still exists and the window still holds its name.
    const bool shown = current != kNoFile && IsSameFile(*path, current);
    // If the file cannot be removed, the lists, the file name and the save buttons stay as they
    // are.
    if (!QFile::remove(*path)) {
        ReportMessage(QStringLiteral("Cannot delete %1").arg(*path), 2);
        return;
    }
    if (shown) {
        (tag == 1 ? SBFileSaveRTF : SBFileSaveRVF)->setEnabled(false);
        // The text stays in the window but no longer belongs to a file, and SBFileSaveClick
        // returns at once for kNoFile.
        m_window.setFileName(kNoFile);
    }
    ActionReloadListFilesExecute();
}

// Empties the document without asking, so the question belongs to the caller. Tag 0 also clears
// the label, the list choice and the save buttons; tag 1 leaves all three alone.
void ReportFiles::SBClearRVFClick(int tag)
{
    m_window.document()->clear();
    m_window.document()->setModified(false);
    m_window.setComposed(false);
    // Otherwise the next RTF save would carry the page header and footer of the text just cleared.
    forgetDocumentHeaderAndFooter();
    m_parts.runs->clearDuration();
    if (tag == 0) {
        // The label forgets the file; the file name stays, so that F8 loads
        // the template again.
        m_window.LabelNameFile->setText(kNoFile);
        // Leaving no current row also disables the list's delete button, through its
        // currentRowChanged handler.
        LBFilesRVF->setCurrentRow(-1);
        enableSaveButtons(false, false);
    }
}

// The two documents are emptied in place, so the pointers stay valid for documentRtf and
// reloadCurrentFile.
void ReportFiles::forgetDocumentHeaderAndFooter()
{
    m_documentHeader->clear();
    m_documentFooter->clear();
}

void ReportFiles::ActionReloadRVFExecute()
{
    const QString current = m_window.currentFileName();
    // The question comes last, so the user is not asked about changes when there is no file to
    // reload.
    if (current == kNoFile || !QFileInfo::exists(current) || !mayDropDocument())
        return;
    try {
        reloadCurrentFile();
    } catch (const KestruneError& e) {
        ReportMessage(e.text(), 2);
    }
}

// Reads the current file again without asking about changes, and passes a read error on after
// setting the state. The caller must have checked that a file is set and must handle the error.
void ReportFiles::reloadCurrentFile()
{
    const QString current = m_window.currentFileName();
    QTextEdit* edit = m_window.RVEReport;
    ReportDocument& document = *m_window.document();
    edit->setUpdatesEnabled(false);
    // Turns painting on again on every way out, including the rethrow below; without it the editor
    // would stay frozen after a failed read.
    const auto shown = qScopeGuard([edit] { edit->setUpdatesEnabled(true); });
    // Unlike LoadDocument, this empties everything before reading, so a failed read leaves an
    // empty document rather than the former text.
    document.clear();
    m_documentHeader->clear();
    m_documentFooter->clear();
    m_window.setComposed(false);
    try {
        const QByteArray bytes = ReadWholeFile(current);
        if (LooksLikeRtf(bytes))
            ReadRtf(bytes, document, m_documentHeader.get(), m_documentFooter.get());
        else
            ReadRvf(bytes, document);
    } catch (const KestruneError&) {
        // The empty document is not the file: neither save button writes it
        // there.
        document.setModified(false);
        enableSaveButtons(false, false);
        // Rethrown so that the caller can report it, and so that the lines below do not turn the
        // RVF save button back on.
        throw;
    }
    document.setModified(false);
    if (current.contains(QLatin1String(".rvf"), Qt::CaseInsensitive)) {
        // SBClearRVFClick(0) resets this label but keeps the file name, so the name has to be
        // shown again after a reload.
        m_window.LabelNameFile->setText(QFileInfo(current).fileName());
        SBFileSaveRVF->setEnabled(true);
    }
}
