#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Helpers shared by the test programs.

// A temporary folder removed at the end of the test.
class TempFolder {
public:
    TempFolder();
    QString path(const QString& name = QString()) const;
    // Writes bytes into a file of the folder and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
};

QByteArray ReadFileBytes(const QString& path);
// Names of the files in a folder, sorted.
QStringList FilesIn(const QString& folder);
