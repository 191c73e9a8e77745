#pragma once

#include <QString>

#include <functional>

// The texts of the messages the lower layers raise (files that cannot be
// written, links that cannot be opened): numbered texts of the contacts
// catalogue, so that they follow the language the user chose. The contacts
// data unit installs the catalogue once it has loaded it; until then, and
// for a number the catalogue lacks, the Spanish wording given here is used.
using TextSource = std::function<QString(int number)>;

void SetTextSource(TextSource source);

// The catalogue's text number (Spanish before a catalogue is loaded), with
// "%1", "%2", ... as placeholders for QString::arg.
QString CatalogueText(int number, const QString& spanish);

// The numbers of the lower layers' messages in the contacts catalogue.
namespace TextNo {
inline constexpr int kFileInUse = 380;           // file held by another program
inline constexpr int kDiskFull = 381;            // no room left to save into a file
inline constexpr int kReadOnlyFile = 382;        // a read-only file
inline constexpr int kFileReadWrite = 383;       // a file that cannot be read or written
inline constexpr int kTempFile = 384;            // no temporary file in a folder
inline constexpr int kReplaceFile = 385;         // a file that cannot be put in place
inline constexpr int kWriteFile = 386;           // a file that cannot be written
inline constexpr int kReadFile = 387;            // a file that cannot be read
inline constexpr int kNotRegularFile = 388;      // a folder, pipe or device given as a file
inline constexpr int kCopyOntoItself = 389;      // a file copied onto itself
inline constexpr int kTooManyLinks = 390;        // a loop of symbolic links
inline constexpr int kOnlyWebLinks = 391;        // a link that is neither http nor https
inline constexpr int kNoSuchFile = 392;          // a file to open that does not exist
inline constexpr int kNoProgramOpens = 393;      // nothing on the system opens a file or link
inline constexpr int kProgramNotFound = 394;     // a program to start that is not there
inline constexpr int kProgramNotStarted = 395;   // a program that could not be started
inline constexpr int kEmptyName = 396;           // a name left empty
inline constexpr int kNameWithSlash = 397;       // a name with "/" or "\"
inline constexpr int kInvalidName = 398;         // "." or ".." or a name outside its folder
inline constexpr int kNameWithControls = 399;    // a name with line breaks
inline constexpr int kOpenFileWrittenOver = 400; // an export onto the open contacts file
inline constexpr int kMakeFolder = 401;          // a folder that cannot be made
inline constexpr int kCopyFile = 402;            // a file that cannot be copied
inline constexpr int kNoTemplateSet = 403;       // a template set that does not exist
inline constexpr int kTemplateSetExists = 404;   // a template set that exists already
inline constexpr int kMoveTemplateSet = 405;     // a template set that cannot be moved to the trash
inline constexpr int kInvalidAddress = 406;      // a web address that is not valid
inline constexpr int kFactorySetReplaced = 407;  // the factory template set written over
inline constexpr int kFactorySetDeleted = 408;   // the factory template set deleted
inline constexpr int kMakeTemplateSet = 409;     // a template set that cannot be put in place
inline constexpr int kWriteRefusedByFile = 410;  // a write refused by a rule the file itself carries
inline constexpr int kCannotCompact = 411;       // a file whose contents compaction cannot copy whole
} // namespace TextNo
