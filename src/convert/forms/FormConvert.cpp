/*
 * Shows the small converter window and runs a conversion from its button. SBFileOpenClick asks for
 * the source and calls convert(), which reads, renumbers, shows the summary, asks for the target
 * and a birth description, and writes the database. All of this runs on the GUI thread: the nested
 * Progress class updates the bar and lets events through while records are processed. A close
 * during that time only sets m_closeRequested, which Progress reports as a cancel and
 * SBFileOpenClick acts on once the work has stopped. The questions go through replaceable
 * callbacks in m_dialogs.
 */
#include "convert/forms/FormConvert.h"

#include "contacts/forms/Comun_Aviso.h"
#include "convert/RloReader.h"
#include "convert/RloRenumber.h"
#include "convert/RlvWriter.h"
#include "platform/FileUtil.h"
#include "platform/KestruneError.h"
#include "platform/Progress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

const QString kCaption = QStringLiteral("Convertir RLO -> RLV");
const QString kVersion = QStringLiteral("version 2.02");
constexpr int kClientWidth = 449;
constexpr int kClientHeight = 108;
constexpr int kFormColour = 0xF4F4F4; // a Windows colour (0x00BBGGRR); grey, so the same either way
// The status text and bar are redrawn at most this often (milliseconds).
constexpr int kRepaintInterval = 40;

// The picture beside the button: a page of lines going into a database.
QPixmap ConverterPicture()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 6, 24, 32));
    for (int y = 13; y <= 31; y += 6)
        p.drawLine(QPointF(8, y), QPointF(24, y));
    p.setPen(QPen(QColor(0x00, 0x00, 0xC0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 46), QPointF(34, 46));
    p.drawLine(QPointF(30, 41), QPointF(35, 46));
    p.drawLine(QPointF(30, 51), QPointF(35, 46));
    // The database: a cylinder.
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    p.setBrush(QColor(0xD8, 0xE4, 0xF4));
    QPainterPath body;
    body.moveTo(38, 30);
    body.lineTo(38, 54);
    // Follows the lower half of the ellipse from the left side (38, 54) to the right side (60,
    // 54), since Qt's angles run counterclockwise from three o'clock.
    body.arcTo(QRectF(38, 50, 22, 8), 180, 180);
    body.lineTo(60, 30);
    p.drawPath(body);
    // Drawn after the body, so that its fill covers the open top edge at y = 30.
    p.drawEllipse(QRectF(38, 26, 22, 8));
    return pixmap;
}

// The summary of the reading, with Continue and Cancel.
bool StandardConfirmSummary(QWidget* parent, const QString& summary)
{
    // The dialog is on the stack and owns its widgets, so they go with it on return. Closing it
    // without a button counts as a rejection and gives false.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FormResumen"));
    dialog.setWindowTitle(QStringLiteral("Resumen de la lectura"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QPlainTextEdit(summary, &dialog);
    text->setObjectName(QStringLiteral("MemoResumen"));
    text->setReadOnly(true);
    // Keeps each diagnostic on one line; long ones are scrolled sideways.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(text);
    layout->addWidget(new QLabel(QStringLiteral("¿Convertir los registros leídos?"), &dialog));
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("&Continuar"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("C&ancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(640, 420);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

// The progress of reading and writing, shown in the window. It lets pending
// events run at every start and at most every kRepaintInterval ms, so that
// the window repaints and can be closed; closing it cancels.
class TFormConvert::Progress : public IProgress {
public:
    explicit Progress(TFormConvert& form) : m_form(form) {}

    void start(int maximum, const QString& caption) override
    {
        m_maximum = maximum;
        m_value = 0;
        m_text = caption;
        // The maximum is at least 1 because Qt shows a range of 0 to 0 as a busy animation, which
        // an empty table would otherwise cause.
        m_form.ProgressBar->setRange(0, std::max(maximum, 1));
        m_form.ProgressBar->setValue(0);
        m_form.SBFileOpen->hide();
        m_form.ProgressBar->show();
        m_form.StaticText->show();
        // This is Progress::show, not the widget's. Drawing at once also starts m_clock, so step()
        // has a valid time to compare with.
        show();
    }

    void step(const QString& text) override
    {
        ++m_value;
        if (!text.isEmpty())
            m_text = text;
        // The last step is drawn whatever the time. For the others the text is only remembered:
        // step 5 of 100 coming 10 ms after a redraw shows nothing until a later step finds 40 ms
        // gone.
        if (m_value >= m_maximum || m_clock.elapsed() >= kRepaintInterval)
            show();
    }

    // The flag is set by closeEvent, which gets its chance when show() processes events, so a
    // cancel is noticed at the next check after a redraw.
    bool cancelled() const override { return m_form.m_closeRequested; }

    void finish() override { m_form.ProgressBar->hide(); }

private:
    void show()
    {
        // Steps beyond the announced maximum leave the bar full, as Qt ignores a value outside the
        // range.
        m_form.ProgressBar->setValue(std::min(m_value, m_form.ProgressBar->maximum()));
        m_form.StaticText->setText(m_form.m_statusHeader + m_text);
        // Handlers of this window can run inside this call, in the middle of a read or write. That
        // is why the button is disabled and m_busy is checked while a conversion runs.
        QCoreApplication::processEvents();
        // Restarted after the events are handled, so the time they took does not count towards the
        // next interval.
        m_clock.start();
    }

    TFormConvert& m_form;
    QElapsedTimer m_clock;
    QString m_text;
    int m_maximum = 0;
    int m_value = 0;
};

// The window flags leave a title, system menu and close button but no minimize or maximize button.
// Progress receives the form while it is still being built and only stores the reference, since
// the widgets it uses are created further down.
TFormConvert::TFormConvert(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_dialogs(standardDialogs()), m_progress(std::make_unique<Progress>(*this))
{
    setObjectName(QStringLiteral("FormConvert"));
    setWindowTitle(QStringLiteral("%1 %2").arg(kCaption, kVersion));
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    setPalette(colours);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);

    SBFileOpen = new QPushButton(QStringLiteral("Convertir Archivo \"RLO\" en Archivo \"RLV\""), this);
    SBFileOpen->setObjectName(QStringLiteral("SBFileOpen"));
    SBFileOpen->setToolTip(QStringLiteral("Abrir archivo de datos"));
    SBFileOpen->setDefault(true);
    SBFileOpen->setMinimumHeight(36);
    connect(SBFileOpen, &QPushButton::clicked, this, &TFormConvert::SBFileOpenClick);
    grid->addWidget(SBFileOpen, 0, 0, Qt::AlignCenter);

    // The status text takes the button's whole area while it is hidden.
    StaticText = new QLabel(this);
    StaticText->setObjectName(QStringLiteral("StaticText"));
    StaticText->setAlignment(Qt::AlignCenter);
    StaticText->setStyleSheet(QStringLiteral("color: #0000ff"));
    // With its size hint ignored, a long file name in the text cannot push the layout beyond the
    // fixed window size.
    StaticText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    StaticText->hide();
    grid->addWidget(StaticText, 0, 0);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ConverterPicture());
    Image1->setAlignment(Qt::AlignCenter);
    grid->addWidget(Image1, 0, 1);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedHeight(14);
    ProgressBar->hide();
    grid->addWidget(ProgressBar, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);

    // Centres by subtracting half the window: in a free area of 1920 x 1040 at the origin, (959,
    // 519) minus (224, 53) puts the corner at (735, 466). Without a screen the position is left to
    // the window system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Defined here, where Progress is a complete type, because the unique_ptr that holds it has to be
// able to delete it.
TFormConvert::~TFormConvert() = default;

TFormConvert::Dialogs TFormConvert::standardDialogs()
{
    Dialogs d;
    d.OpenRlo = [](QWidget* parent, const QString& folder) {
        QFileDialog dialog(parent, QStringLiteral("Abrir archivo de datos"), folder,
                           QStringLiteral("Archivos Rolvane version 1.00 (*.rlo)"));
        dialog.setObjectName(QStringLiteral("OpenDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("rlo"));
        // An empty string stands for a cancelled dialog; the callers test for that and stop
        // without a message.
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().constFirst()
                   : QString();
    };
    d.SaveRlv = [](QWidget* parent, const QString& proposedName) {
        QFileDialog dialog(parent, QString(), QString(), QStringLiteral("Archivos Rolvane(*.rlv)"));
        dialog.setObjectName(QStringLiteral("SaveDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("rlv"));
        dialog.selectFile(proposedName);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().constFirst()
                   : QString();
    };
    d.Description = [](QWidget* parent) {
        return QInputDialog::getText(parent, QStringLiteral("Descripción para fecha de nacimiento:"),
                                     QStringLiteral("descripción:"));
    };
    d.ConfirmSummary = StandardConfirmSummary;
    d.Information = [](QWidget* parent, const QString& text) {
        QMessageBox::information(parent, kCaption, text);
    };
    return d;
}

// Replaces the whole set. The callbacks are called without a check that they are set, so a
// replacement has to supply each of them.
void TFormConvert::setDialogs(Dialogs dialogs) { m_dialogs = std::move(dialogs); }

QString TFormConvert::statusText(const QString& text) const
{
    // Reads m_source and m_target, so both must be set before the call.
    return QStringLiteral("\nConvirtiendo:\n%1 -> %2\n\n%3")
        .arg(QFileInfo(m_source).fileName(), QFileInfo(m_target).fileName(), text);
}

void TFormConvert::SBFileOpenClick()
{
    // Events are processed during a conversion, so this keeps a second one from starting inside
    // the first.
    if (m_busy)
        return;
    m_converted = false;
    const QString source = m_dialogs.OpenRlo(this, m_lastSourceFolder);
    if (source.isEmpty())
        return;
    // Remembered before converting, so the next dialog opens in this folder even if the conversion
    // fails or is cancelled.
    m_lastSourceFolder = QFileInfo(source).absolutePath();
    m_busy = true;
    SBFileOpen->setEnabled(false);
    try {
        // Calls the member function. The namespace of the same name stays reachable because C++
        // ignores functions when it looks up a name before "::".
        convert(source);
    } catch (const convert::ConversionCancelled&) {
        // The window was closed: nothing was written.
    } catch (const KestruneError& e) {
        // The window returns to idle before the notice appears. The common endBusy() below then
        // runs again, which changes nothing.
        endBusy();
        ShowAviso(3, 0, 1, kFormColour, QStringLiteral("Archivo RLO no válido\n\n%1").arg(e.text()));
    } catch (const std::exception& e) {
        endBusy();
        ShowAviso(3, 0, 1, kFormColour,
                  QStringLiteral("Archivo RLO no válido\n\n%1").arg(QString::fromLocal8Bit(e.what())));
    }
    endBusy();
    // Carries out the close that closeEvent refused while busy. m_busy is false by now, so this
    // time the event goes through.
    if (m_closeRequested) {
        m_closeRequested = false;
        close();
    }
}

void TFormConvert::convert(const QString& source)
{
    m_source = source;
    m_target.clear();

    // Read in place and renumber, then show what was found.
    convert::RloLists lists;
    convert::RloReport report;
    m_statusHeader = QStringLiteral("\nLeyendo:\n%1\n\n").arg(QFileInfo(source).fileName());
    convert::ReadRLOFile(source, lists, report, m_progress.get());
    // Must come between reading and writing: the writer uses the ids as table keys. It also adds
    // its findings to the report, so the summary has to wait for it.
    convert::RenumberAllIds(lists, report);
    // The button (still disabled) stands behind the questions that follow.
    StaticText->hide();
    SBFileOpen->show();
    // The close request is tested first, so that no question pops up after the user has closed the
    // window.
    if (m_closeRequested || !m_dialogs.ConfirmSummary(this, convert::RloSummaryText(report, lists)))
        return;

    const QString target =
        m_dialogs.SaveRlv(this, QFileInfo(source).completeBaseName() + QStringLiteral(".rlv"));
    if (target.isEmpty() || m_closeRequested)
        return;
    // Checked before anything is written, because finishing the new file replaces whatever is at
    // the target, which here would be the source.
    if (IsSameFile(source, target))
        throw KestruneError(QStringLiteral("El archivo RLV no puede ser el mismo archivo RLO: %1")
                                .arg(QDir::toNativeSeparators(source)));

    QString description;
    // A cancelled question returns an empty text just like a blank answer, so it is asked again;
    // only a text or a close request ends the loop.
    while (description.isEmpty()) {
        if (m_closeRequested)
            return;
        description = m_dialogs.Description(this);
    }

    // Started after the last question, so the time reported covers the writing but neither the
    // reading nor the user's answers.
    QElapsedTimer clock;
    clock.start();
    m_target = target;
    // With an empty text this gives just the heading; Progress appends its current row text to it
    // at each redraw.
    m_statusHeader = statusText(QString());
    convert::WriteRlvFile(lists, target, description, *m_progress);

    endBusy();
    setWindowTitle(kCaption);
    m_dialogs.Information(this, QStringLiteral("%1 -> %2\n\nConversión exitosa en %3")
                                    .arg(QFileInfo(source).fileName(), QFileInfo(target).fileName(),
                                         convert::ElapsedText(clock.elapsed())));
    // Set only after the success message is dismissed; every earlier return or exception leaves it
    // false, as set at the click.
    m_converted = true;
}

void TFormConvert::endBusy()
{
    ProgressBar->hide();
    StaticText->hide();
    SBFileOpen->setEnabled(true);
    SBFileOpen->show();
    m_busy = false;
}

void TFormConvert::closeEvent(QCloseEvent* event)
{
    // A conversion running on the event loop stops first (its temporary file
    // is removed); the click then closes the window.
    if (m_busy) {
        // The running loop sees this flag through Progress::cancelled, and SBFileOpenClick closes
        // the window after the stack has unwound. Closing at once would take the window away
        // beneath code that is still using it.
        m_closeRequested = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
