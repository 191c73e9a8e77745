#pragma once

// The one window of the program Convert_RLO_RLV: a button that converts an
// older contact file (".rlo") into a new contacts database (".rlv").
//
// The click asks for the older file, reads it in place and renumbers its
// records, shows what was read and what could not be (the user goes on or
// cancels), asks for the new file and for the name of the birth events,
// and writes the new database, showing its progress in the window. The
// window stays responsive meanwhile; closing it stops the conversion and
// leaves no file behind. Failures are shown with the notice window, and the
// button comes back.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QCloseEvent;
class QLabel;
class QProgressBar;
class QPushButton;

class TFormConvert : public QWidget {
    Q_OBJECT

public:
    explicit TFormConvert(QWidget* parent = nullptr);
    ~TFormConvert() override;

    // The dialogs of a conversion. The window uses the standard ones; tests
    // replace them so that the click runs headless.
    struct Dialogs {
        // The open dialog, starting in folder: the chosen file, empty for Cancel.
        std::function<QString(QWidget* parent, const QString& folder)> OpenRlo;
        // The save dialog, proposing a file name: the chosen path, empty for Cancel.
        std::function<QString(QWidget* parent, const QString& proposedName)> SaveRlv;
        // The input box for the name of the birth events: the text typed
        // (empty for Cancel, which shows the box again).
        std::function<QString(QWidget* parent)> Description;
        // The summary of the reading: true to go on, false to cancel.
        std::function<bool(QWidget* parent, const QString& summary)> ConfirmSummary;
        // The message at the end of a conversion.
        std::function<void(QWidget* parent, const QString& text)> Information;
    };
    static Dialogs standardDialogs();
    void setDialogs(Dialogs dialogs);

    // True once the last click converted a file.
    bool converted() const { return m_converted; }
    // True while a click runs (from the open dialog to the closing message).
    bool busy() const { return m_busy; }

    // The status text of the conversion: the files, then text (the progress
    // of the table being written, "<label>. <i> de <n>").
    QString statusText(const QString& text) const;

    QLabel* Image1 = nullptr;
    QPushButton* SBFileOpen = nullptr;
    QLabel* StaticText = nullptr;
    QProgressBar* ProgressBar = nullptr;

public slots:
    // Runs a whole conversion.
    void SBFileOpenClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class Progress;
    friend class Progress;
    void convert(const QString& source);
    void endBusy();

    Dialogs m_dialogs;
    std::unique_ptr<Progress> m_progress;
    QString m_lastSourceFolder; // where the open dialog starts
    QString m_source;
    QString m_target;
    QString m_statusHeader; // the first lines of the status text in the current step
    bool m_converted = false;
    bool m_busy = false;
    bool m_closeRequested = false;
};
