#pragma once

// The contacts data unit of a benchmark program, over two one-language
// catalogues of its own in a temporary folder that also holds the
// benchmark's files.

#include "contacts/RLV_Routines.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

inline QTemporaryDir& BenchFolder()
{
    static QTemporaryDir dir;
    return dir;
}

inline TDM& BenchDataUnit()
{
    static std::unique_ptr<TDM> dm = [] {
        for (const QString& name : {QStringLiteral("langRLV.dll"), QStringLiteral("langKSTR.dll")}) {
            QFile file(BenchFolder().filePath(name));
            if (!file.open(QIODevice::WriteOnly) || file.write("1000\tEspa\xc3\xb1ol\n") < 0)
                throw std::runtime_error("cannot write the catalogues");
        }
        return std::make_unique<TDM>(BenchFolder().path());
    }();
    return *dm;
}
