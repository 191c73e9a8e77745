#pragma once

// First-run provisioning: the program's stand-in for an installer that puts
// the factory data tree (the program folder's "factory/Fendrow/") into the
// user's data folder.

#include <QString>
#include <QStringList>

struct Provisioning {
    QStringList Copied;      // files and folders made, relative to the data folder
    QStringList Failed;      // those that could not be made, with the reason
    bool FirstStart = false; // the data folder had no "Kestrune/" folder before
};

// The factory tree of the program folder.
QString FactoryTreeFolder();

// Copies into dataFolder whatever of the tree at factoryFolder is missing
// there: folders and files, never replacing one that exists. The settings
// file ("Kestrune/Kestrune.ini") is copied only on a first start (no
// "Kestrune/" in the data folder yet): a settings file removed after a
// failed start is not brought back, so that start runs with the defaults.
// A relative contacts database path in the copied settings ("Data") is made
// absolute within the data folder. A missing factory tree copies nothing.
Provisioning ProvisionDataFolder(const QString& factoryFolder, const QString& dataFolder);
