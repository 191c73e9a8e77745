#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the core: it carries the text to show the user.
// Windows catch it and show text(); nothing in the core shows a dialog.
class KestruneError : public std::runtime_error {
public:
    explicit KestruneError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const noexcept { return m_text; }

private:
    QString m_text;
};

// A file that is not what it claims to be (not an SQLite 3 database, a
// database without the required tables, a settings file with a bad number).
class FormatError : public KestruneError {
public:
    explicit FormatError(const QString& fileName) : KestruneError(messageFor(fileName)), m_fileName(fileName)
    {}
    const QString& fileName() const noexcept { return m_fileName; }

    // "Archivo %s  no soporta el formato requerido." (two blanks before "no").
    static QString messageFor(const QString& fileName)
    {
        return QStringLiteral("Archivo %1  no soporta el formato requerido.").arg(fileName);
    }

private:
    QString m_fileName;
};
